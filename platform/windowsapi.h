#pragma once

// Windows builds only: what the platform layer's Windows implementations share.

#include <string>
#include <string_view>

namespace platform {

// `text`, 8-bit in the code page `codePage` (CP_ACP, CP_UTF8, ...), as UTF-16; and
// UTF-16 `text` in that code page.
std::wstring WideText(std::string_view text, unsigned codePage);
std::string NarrowText(std::wstring_view text, unsigned codePage);

// `path`, an 8-bit text in the system's code page (as the kit's Windows programs take
// every path), for the wide functions of the Windows API.
std::wstring WidePath(const std::string& path);
// The reverse of WidePath: `path` as an 8-bit text in the system's code page.
std::string NarrowPath(const std::wstring& path);

// The errno value closest to the Windows error `error` (GetLastError()), so that a
// Status tells failures apart the same way on every system; EIO for one without a
// close match.
int ErrnoOfWindowsError(unsigned long error);

}  // namespace platform
