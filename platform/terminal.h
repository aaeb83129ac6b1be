#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Whether standard output is a terminal that shows ANSI colour sequences. On Windows
// that is a console that takes virtual-terminal sequences, which this turns on for it;
// an older console, a file or a pipe gets no colours.
bool StandardOutputIsTerminal();

// The command-line tools take and print texts in UTF-8, whatever the system; these
// bridge to what the system gives and wants.

// The program's arguments after its name, as UTF-8. POSIX: as given, the terminal's
// UTF-8. Windows: from the wide command line, so that no name is lost to the ANSI code
// page on the way.
std::vector<std::string> Utf8Arguments(int argc, char* argv[]);

// A path of the file system (on Windows in the ANSI code page, as the kit's Windows
// programs take every path) from a UTF-8 text of the command line, and back.
std::string PathOfUtf8(std::string_view text);
std::string Utf8OfPath(std::string_view path);

enum class StandardStream { kOutput, kError };

// Writes UTF-8 text to the stream: on a Windows console as wide characters, so that
// every name shows whatever the console's code page; elsewhere byte for byte.
void WriteUtf8(StandardStream stream, std::string_view text);

// The first line of standard input without its line end, as UTF-8: on a Windows
// console read as wide characters; elsewhere taken as UTF-8 bytes.
std::string ReadUtf8Line();

}  // namespace platform
