#include "platform/terminal.h"

#include <io.h>
#include <windows.h>

#include <cstdio>

namespace platform {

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

}  // namespace platform
