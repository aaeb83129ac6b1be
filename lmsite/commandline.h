#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// lmsite's command line: one command with its operands, and the options around it.
// Texts are as the terminal gave them (UTF-8); paths the file system's bytes.

enum class Command {
  kServers,
  kApplets,
  kAddServer,
  kRemoveServer,
  kSetLogin,
  kAddCamera,
  kRenameCamera,
  kRemoveCamera,
  kBind,
  kUnbind,
  kSet,
};

// Whether the command only reads the site.
bool IsReading(Command command);

enum class OutputFormat { kText, kJson };
enum class WriteMode { kWrite, kDryRun };
// What a camera's renaming does to the applets bound to its old name.
enum class BoundApplets { kFollow, kKeep };
enum class PasswordSource { kNone, kStandardInput };

struct Invocation {
  Command command = Command::kServers;
  std::vector<std::string> operands;        // after the command's name, in order
  std::optional<std::string> webRoot;       // --web-root, instead of http_video_path
  std::optional<std::string> iniDirectory;  // --ini-dir, instead of http_video_ini_path
  OutputFormat format = OutputFormat::kText;
  WriteMode mode = WriteMode::kWrite;
  BoundApplets boundApplets = BoundApplets::kFollow;
  std::optional<std::string> login;  // --login, for set-login
  PasswordSource password = PasswordSource::kNone;
};

enum class CommandLineAction { kRun, kHelp, kUsageError };

struct CommandLine {
  CommandLineAction action = CommandLineAction::kRun;
  Invocation invocation;
  std::string error;  // what is wrong, for kUsageError
};

// Reads the arguments after the program's name. Options may stand before or after the
// command; an option's value follows it as the next argument or after "=". After "--"
// every argument is an operand, so that a name may begin with "-".
CommandLine ParseCommandLine(const std::vector<std::string_view>& arguments);

// The lines that show how to call lmsite.
extern const char kUsageText[];
// What --help prints.
extern const char kHelpText[];
