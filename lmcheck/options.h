#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// lmcheck's command line.

enum class OutputFormat { kText, kJson };
enum class ServerCheck { kOffline, kOnline };

struct Options {
  std::optional<std::string> webRoot;       // --web-root, instead of http_video_path
  std::optional<std::string> iniDirectory;  // --ini-dir, instead of http_video_ini_path
  ServerCheck servers = ServerCheck::kOffline;
  OutputFormat format = OutputFormat::kText;
};

enum class CommandLineAction { kRun, kHelp, kUsageError };

struct CommandLine {
  CommandLineAction action = CommandLineAction::kRun;
  Options options;
  std::string error;  // what is wrong, for kUsageError
};

// Reads the arguments after the program's name. An option's value follows it as the
// next argument or after "=" (--web-root=DIR).
CommandLine ParseCommandLine(const std::vector<std::string_view>& arguments);

// The one line that shows how to call lmcheck.
extern const char kUsageLine[];
// What --help prints.
extern const char kHelpText[];
