#include "platform/terminal.h"

#include <io.h>
#include <windows.h>
// After windows.h, whose declarations it needs.
#include <shellapi.h>

#include <algorithm>
#include <cstdio>

#include "platform/file.h"
#include "platform/windowsapi.h"

namespace platform {

namespace {

std::string Utf8OfWide(std::wstring_view wide) { return NarrowText(wide, CP_UTF8); }
std::wstring WideOfUtf8(std::string_view utf8) { return WideText(utf8, CP_UTF8); }

// Whether `handle` is a console rather than a file or a pipe.
bool IsConsole(HANDLE handle) {
  DWORD mode = 0;
  return handle != INVALID_HANDLE_VALUE && ::GetConsoleMode(handle, &mode) != 0;
}

}  // namespace

bool StandardOutputIsTerminal() {
  if (::_isatty(::_fileno(stdout)) == 0) return false;
  // A character device need not be a console (NUL is one too): only a console whose
  // mode takes virtual-terminal processing shows the colours instead of their codes.
  const HANDLE output = ::GetStdHandle(STD_OUTPUT_HANDLE);
  DWORD mode = 0;
  if (output == INVALID_HANDLE_VALUE || !::GetConsoleMode(output, &mode)) return false;
  if ((mode & ENABLE_VIRTUAL_TERMINAL_PROCESSING) != 0) return true;
  return ::SetConsoleMode(output, mode | ENABLE_VIRTUAL_TERMINAL_PROCESSING) != 0;
}

std::vector<std::string> Utf8Arguments(int, char*[]) {
  std::vector<std::string> arguments;
  int count = 0;
  wchar_t** wide = ::CommandLineToArgvW(::GetCommandLineW(), &count);
  if (wide == nullptr) return arguments;
  for (int index = 1; index < count; ++index) arguments.push_back(Utf8OfWide(wide[index]));
  ::LocalFree(wide);
  return arguments;
}

std::string PathOfUtf8(std::string_view text) { return NarrowPath(WideOfUtf8(text)); }

std::string Utf8OfPath(std::string_view path) { return Utf8OfWide(WidePath(std::string(path))); }

void WriteUtf8(StandardStream stream, std::string_view text) {
  const HANDLE handle =
      ::GetStdHandle(stream == StandardStream::kOutput ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE);
  if (!IsConsole(handle)) {
    if (stream == StandardStream::kOutput) {
      WriteToStandardOutput(text);
    } else {
      std::fwrite(text.data(), 1, text.size(), stderr);
    }
    return;
  }
  std::fflush(stream == StandardStream::kOutput ? stdout : stderr);
  const std::wstring wide = WideOfUtf8(text);
  // A console takes a limited amount at once: a long listing goes in pieces.
  constexpr size_t kPiece = 8192;
  for (size_t start = 0; start < wide.size(); start += kPiece) {
    const DWORD count = static_cast<DWORD>(std::min(kPiece, wide.size() - start));
    DWORD written = 0;
    if (!::WriteConsoleW(handle, wide.data() + start, count, &written, nullptr)) return;
  }
}

std::string ReadUtf8Line() {
  const HANDLE input = ::GetStdHandle(STD_INPUT_HANDLE);
  std::string line;
  if (IsConsole(input)) {
    std::wstring wide;
    wchar_t character = 0;
    DWORD read = 0;
    while (::ReadConsoleW(input, &character, 1, &read, nullptr) && read == 1 &&
           character != L'\n') {
      wide += character;
    }
    line = Utf8OfWide(wide);
  } else {
    for (int character = std::getchar(); character != EOF && character != '\n';
         character = std::getchar()) {
      line += static_cast<char>(character);
    }
  }
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return line;
}

}  // namespace platform
