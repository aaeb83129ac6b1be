#include "winconfigurator/widetext.h"

#include <windows.h>

#include "platform/windowsapi.h"

namespace {

// stream.ini and the pages are Windows-1251 whatever the system's code page.
constexpr unsigned kCyrillicCodePage = 1251;

}  // namespace

std::wstring WideFromUtf8(std::string_view text) { return platform::WideText(text, CP_UTF8); }

std::wstring WideFromAnsi(std::string_view text) {
  return platform::WideText(text, kCyrillicCodePage);
}

std::string Utf8FromWide(std::wstring_view text) { return platform::NarrowText(text, CP_UTF8); }
