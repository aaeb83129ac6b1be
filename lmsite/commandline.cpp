/*
 * Turns lmsite's arguments into a CommandLine in one pass. Options are recognised wherever they
 * stand, the first other argument is looked up in kCommands, and every later one becomes an
 * operand. After the pass, the operand count is held to the command form's bounds and each option
 * to the commands it serves. Any problem ends the parse as kUsageError with one message, and
 * --help ends it as kHelp. Otherwise the filled Invocation goes back for main to run, and the
 * usage and help texts shown around these outcomes are defined here as well.
 */
#include "lmsite/commandline.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <limits>

// main prints this after the message of every usage error; kHelpText repeats its first line and
// then explains each command.
const char kUsageText[] =
    R"(usage: lmsite [--web-root DIR] [--ini-dir DIR] COMMAND [ARGUMENTS]
       lmsite servers [--json]
       lmsite applets [--json] [PAGE...]
       lmsite [--dry-run] add-server ADDRESS | remove-server ADDRESS
       lmsite [--dry-run] set-login ADDRESS --login NAME --password-stdin
       lmsite [--dry-run] add-camera ADDRESS NAME | remove-camera ADDRESS NAME
       lmsite [--dry-run] rename-camera [--keep-bindings] ADDRESS OLD NEW
       lmsite [--dry-run] bind PAGE APPLET ADDRESS CAMERA | unbind PAGE APPLET
       lmsite [--dry-run] set PAGE APPLET KEY=VALUE...
       lmsite --help)";

const char kHelpText[] =
    R"(usage: lmsite [--web-root DIR] [--ini-dir DIR] COMMAND [ARGUMENTS]

Reads and edits a camera site of the web broadcasting kit: the video servers of
stream.ini with their cameras and logins, and the applets of the web pages. An edit
follows LMConfigurator's rules and is saved as it saves: only what the command
changes is written, merged with what other programs changed meanwhile, each file
replaced whole, stream.ini before the pages that depend on it.

The folders come from the configurator's settings, Lumetra.conf in the first folder
of XDG_CONFIG_DIRS (/etc/xdg by default): http_video_path is the web root,
http_video_ini_path the folder that holds ini/stream.ini. Options replace them:

  --web-root DIR     the web root with the pages (*.htm, *.html)
  --ini-dir DIR      the folder that holds ini/stream.ini

Reading:

  servers            the servers with their cameras and login (never a password)
  applets [PAGE...]  each applet of the pages (all pages of the web root when none
                     is named): page, applet, server, camera, size and switches
  --json             print one JSON document instead of the text

Editing:

  add-server ADDRESS                 a server (a section of stream.ini)
  remove-server ADDRESS              the server and its cameras; the applets bound
                                     to them are unbound, and listed
  set-login ADDRESS --login NAME --password-stdin
                                     the server's anonymous-access account; the
                                     password is the first line of standard input
  add-camera ADDRESS NAME            a camera of the server
  rename-camera ADDRESS OLD NEW      the applets bound to it follow, unless
                                     --keep-bindings is given
  remove-camera ADDRESS NAME         the applets bound to it are unbound, and listed
  bind PAGE APPLET ADDRESS CAMERA    the applet shows the camera
  unbind PAGE APPLET                 the applet shows no camera
  set PAGE APPLET KEY=VALUE...       width, height (positive integers), statistic,
                                     is_full_screen, is_anonymous_access (true or
                                     false), name (the applet's name in the page)
  --dry-run                          print what would change, file by file and
                                     field by field, and write nothing

ADDRESS names a server as stream.ini does, letter case aside. PAGE is a page's
name in the web root, or the path of a page anywhere. APPLET is the applet's name
as `lmsite applets` lists it; where several applets of a page have that name,
NAME#2 is the second of them.

Names are read and printed in UTF-8 and stored in Windows-1251, as the files hold
them: a name that Windows-1251 cannot hold, or that the file would not give back
as it is (blanks at its ends, quotes around it), is refused.

Exit status: 0 done, 1 refused (a name or value that is not valid, an unknown
server, camera, page or applet, or a change that another program made to the same
field meanwhile; nothing is written), 2 lmsite could not read or write a file, or
was called wrongly.
)";

namespace {

// Used as mostOperands, it means there is no upper bound, because no operand count can exceed it.
constexpr size_t kAnyNumber = std::numeric_limits<size_t>::max();

// What a command is called and which operands it takes.
struct CommandForm {
  std::string_view name;
  Command command;
  // Both bounds are inclusive. For example, set needs at least three operands (PAGE, APPLET and
  // one KEY=VALUE) and takes any number more.
  size_t leastOperands;
  size_t mostOperands;
  std::string_view operands;  // as the usage names them, for a complaint
};

// There is one form for each Command value. set-login takes only ADDRESS as an operand, because
// its login and password come through options.
constexpr std::array<CommandForm, 11> kCommands = {{
    {"servers", Command::kServers, 0, 0, ""},
    {"applets", Command::kApplets, 0, kAnyNumber, "[PAGE...]"},
    {"add-server", Command::kAddServer, 1, 1, "ADDRESS"},
    {"remove-server", Command::kRemoveServer, 1, 1, "ADDRESS"},
    {"set-login", Command::kSetLogin, 1, 1, "ADDRESS --login NAME --password-stdin"},
    {"add-camera", Command::kAddCamera, 2, 2, "ADDRESS NAME"},
    {"rename-camera", Command::kRenameCamera, 3, 3, "ADDRESS OLD NEW"},
    {"remove-camera", Command::kRemoveCamera, 2, 2, "ADDRESS NAME"},
    {"bind", Command::kBind, 4, 4, "PAGE APPLET ADDRESS CAMERA"},
    {"unbind", Command::kUnbind, 2, 2, "PAGE APPLET"},
    {"set", Command::kSet, 3, kAnyNumber, "PAGE APPLET KEY=VALUE..."},
}};

// Linear search by exact, case-sensitive name, so "Servers" is an unknown command and gives
// nullptr.
const CommandForm* FindCommand(std::string_view name) {
  const auto found = std::find_if(kCommands.begin(), kCommands.end(),
                                  [name](const CommandForm& form) { return form.name == name; });
  return found == kCommands.end() ? nullptr : &*found;
}

// Whether `argument` is option `name`, alone or with "=value".
bool IsOption(std::string_view argument, std::string_view name) {
  // The byte right after the name must be '=', so "--web-rooted" is not --web-root, while
  // "--web-root=/srv" is.
  return argument == name || (argument.starts_with(name) && argument.size() > name.size() &&
                              argument[name.size()] == '=');
}

}  // namespace

// Only servers and applets read; every other command edits, and main hands it to ApplyEdit.
bool IsReading(Command command) {
  return command == Command::kServers || command == Command::kApplets;
}

// Arguments are taken strictly in order and the first problem returns at once. So "lmsite bogus
// --help" reports the unknown command, while "lmsite --help bogus" prints the help. A repeated
// option keeps its last value.
CommandLine ParseCommandLine(const std::vector<std::string_view>& arguments) {
  CommandLine line;
  Invocation& invocation = line.invocation;
  // Returns a copy of `line` marked kUsageError, so that every refusal below is a single return
  // statement.
  auto refuse = [&line](std::string error) {
    line.action = CommandLineAction::kUsageError;
    line.error = std::move(error);
    return line;
  };

  const CommandForm* form = nullptr;
  bool optionsEnded = false;
  for (size_t index = 0; index < arguments.size(); ++index) {
    const std::string_view argument = arguments[index];
    // A lone "-" is an operand, and so is everything after "--". The first "--" is consumed and
    // only sets the flag; a second one becomes an operand.
    const bool isOption = !optionsEnded && argument.starts_with("-") && argument != "-";
    if (!isOption) {
      // The first non-option must name a command, so in "lmsite cam1 add-server" the parse fails
      // on cam1 before add-server is seen.
      if (form == nullptr) {
        form = FindCommand(argument);
        if (form == nullptr) return refuse("unknown command " + std::string(argument));
        invocation.command = form->command;
      } else {
        invocation.operands.emplace_back(argument);
      }
      continue;
    }
    if (argument == "--") {
      optionsEnded = true;
    } else if (argument == "--help" || argument == "-h") {
      line.action = CommandLineAction::kHelp;
      return line;
    } else if (argument == "--json") {
      invocation.format = OutputFormat::kJson;
    } else if (argument == "--dry-run" || argument == "-n") {
      invocation.mode = WriteMode::kDryRun;
    } else if (argument == "--keep-bindings") {
      invocation.boundApplets = BoundApplets::kKeep;
    } else if (argument == "--password-stdin") {
      invocation.password = PasswordSource::kStandardInput;
    } else if (IsOption(argument, "--web-root") || IsOption(argument, "--ini-dir") ||
               IsOption(argument, "--login")) {
      // The name ends at the first '=', so "--login=a=b" gives the login "a=b". Without '=', the
      // whole argument is the name, and an empty text after '=' is kept as an empty value.
      const std::string_view name = argument.substr(0, argument.find('='));
      std::string value;
      if (argument.size() > name.size()) {
        value = argument.substr(name.size() + 1);
      } else if (index + 1 < arguments.size()) {
        // This moves the index past the value and takes the value whole, so "--login -x" sets the
        // login "-x" instead of reading -x as an option.
        value = arguments[++index];
      } else {
        return refuse(std::string(name) + " needs a value");
      }
      if (name == "--web-root") {
        invocation.webRoot = std::move(value);
      } else if (name == "--ini-dir") {
        invocation.iniDirectory = std::move(value);
      } else {
        invocation.login = std::move(value);
      }
    } else {
      return refuse("unknown option " + std::string(argument));
    }
  }

  // This is also reached when only options were given, so Invocation's default kServers is never
  // run unless the word was typed.
  if (form == nullptr) return refuse("no command given");
  // For example "lmsite add-camera ADDRESS NAME"; a form without operands gets no trailing blank.
  const std::string usage = "lmsite " + std::string(form->name) +
                            (form->operands.empty() ? "" : " ") + std::string(form->operands);
  const size_t count = invocation.operands.size();
  // "lmsite add-camera cam1" gives count 1, below the least of 2, and the message "add-camera
  // takes lmsite add-camera ADDRESS NAME". servers with any operand gets "servers takes no
  // arguments".
  if (count < form->leastOperands || count > form->mostOperands) {
    return refuse(std::string(form->name) + " takes " +
                  (form->operands.empty() ? std::string("no arguments") : usage));
  }
  // Each option belongs to the commands it means something for: one given elsewhere is a
  // mistake the caller should hear of, not a setting silently ignored.
  const Command command = invocation.command;
  // These checks come after the count check, so a call with both a wrong count and a misplaced
  // option reports the count.
  if (invocation.format == OutputFormat::kJson && !IsReading(command)) {
    return refuse("--json is for servers and applets");
  }
  if (invocation.mode == WriteMode::kDryRun && IsReading(command)) {
    return refuse("--dry-run is for the commands that edit");
  }
  if (invocation.boundApplets == BoundApplets::kKeep && command != Command::kRenameCamera) {
    return refuse("--keep-bindings is for rename-camera");
  }
  const bool accountGiven =
      invocation.login.has_value() || invocation.password == PasswordSource::kStandardInput;
  if (accountGiven && command != Command::kSetLogin) {
    return refuse("--login and --password-stdin are for set-login");
  }
  // Both halves are required, which is why SetLogin can read *invocation.login without checking
  // it.
  if (command == Command::kSetLogin &&
      (!invocation.login || invocation.password != PasswordSource::kStandardInput)) {
    // A password on the command line would show in every process list.
    return refuse(
        "set-login takes the login with --login NAME and the password from "
        "standard input with --password-stdin");
  }
  // Reached only when every check passed; action is still its default kRun.
  return line;
}
