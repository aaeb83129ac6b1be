#include "platform/terminal.h"

#include <unistd.h>

#include <cstdio>

#include "platform/file.h"

namespace platform {

bool StandardOutputIsTerminal() { return ::isatty(STDOUT_FILENO) == 1; }

std::vector<std::string> Utf8Arguments(int argc, char* argv[]) {
  return std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc);
}

std::string PathOfUtf8(std::string_view text) { return std::string(text); }
std::string Utf8OfPath(std::string_view path) { return std::string(path); }

void WriteUtf8(StandardStream stream, std::string_view text) {
  if (stream == StandardStream::kOutput) {
    WriteToStandardOutput(text);
    return;
  }
  std::fwrite(text.data(), 1, text.size(), stderr);
}

std::string ReadUtf8Line() {
  std::string line;
  for (int character = std::getchar(); character != EOF && character != '\n';
       character = std::getchar()) {
    line += static_cast<char>(character);
  }
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return line;
}

}  // namespace platform
