/*
 * Turns lmcheck's arguments into a CommandLine, and holds the usage and help texts.
 * ParseCommandLine walks the arguments once, from left to right. Flags set fields of Options,
 * while --web-root and --ini-dir take a value through OptionValue, which may move the shared index
 * past that value. The first help flag, unknown option or stray argument ends the walk with its
 * action set. Fields that no argument sets keep the defaults of Options: offline, text output and
 * no folders.
 */
#include "lmcheck/options.h"

const char kUsageLine[] =
    "usage: lmcheck [--web-root DIR] [--ini-dir DIR] [--online] [--json] [--help]";

const char kHelpText[] =
    R"(usage: lmcheck [--web-root DIR] [--ini-dir DIR] [--online] [--json] [--help]

Audits a camera site of the web broadcasting kit with the kit's own readers, so it
sees stream.ini and the pages as senderlist, seekgate and LMConfigurator see them.

The folders come from the configurator's settings, Lumetra.conf in the first folder
of XDG_CONFIG_DIRS (/etc/xdg by default): http_video_path is the web root,
http_video_ini_path the folder that holds ini/stream.ini. Options replace them:

  --web-root DIR   the web root with the pages (*.htm, *.html)
  --ini-dir DIR    the folder that holds ini/stream.ini
  --online         also ask every server of stream.ini that has a Login to log in
                   anonymously for its first camera, as seekgate does (no stream is
                   attached, no command sent): accepted, refused or unreachable.
                   Each server within seekgate's bounds (10 seconds a wait, 24 a
                   session), several at a time
  --json           print one JSON document instead of the readable report
  --help           print this text

What it checks, each finding a problem of one kind:

  ini-unreadable           stream.ini is missing, unreadable, no regular file or
                           larger than the CGI programs read (64 MiB)
  sections-merge           two sections whose names differ only in letter case:
                           readers take the keys of the first only
  camera-repeated          a camera name twice in one server
  key-repeated             a key twice in one section (letter case aside): readers
                           take the first only
  key-dropped              a key or line that the configurator drops at its next
                           save: keys other than the cameras, Login and Password,
                           comments, lines outside sections or of no known kind
  camera-empty             a camera key with an empty name
  page-unreadable          a page that cannot be read, or an entry named like a page
                           that is no regular file (a FIFO, a folder, a device, a
                           broken or looping link)
  unknown-server           an applet bound to a server that stream.ini does not hold
  unknown-camera           an applet bound to a camera its server does not hold
  anonymous-without-login  an anonymous applet whose server has no Login
  login-refused            (--online) the server refused the anonymous login
  server-unreachable       (--online) no connection, or no reply line

Each server is listed once: a section whose name repeats (letter case aside) is
the first one's. Of each kind of problem of stream.ini the first 1,000 are listed
and the rest counted in one line.

The pages are every *.htm and *.html of the web root, in the configurator's order;
each of our applets (atype "zorivex") gets a binding: bound, unknown-server,
unknown-camera or unbound (neither server nor camera).

The readable report lists the servers with their cameras, each page with its
applets and bindings, the servers' answers, then the problems, one line each,
naming the file; it is coloured only on a terminal (not with NO_COLOR set), and
control characters and bytes that are no UTF-8 show as \xNN.

Exit status: 0 no problem, 1 problems found, 2 lmcheck cannot run (a wrong command
line, no settings for a folder, a web root that is no folder, too little memory).
)";

namespace {

// The value of option `name` at `arguments[*index]`: after "=" in the same argument, or
// the next argument.
std::optional<std::string> OptionValue(const std::vector<std::string_view>& arguments,
                                       size_t* index, std::string_view name, std::string* error) {
  // The caller has already matched the option with IsOption, so the argument is either the bare
  // name or the name followed by "=value".
  const std::string_view argument = arguments[*index];
  // The value is inline only when an '=' follows the name directly, and "--web-root=" yields an
  // empty folder rather than an error.
  if (argument.size() > name.size() && argument[name.size()] == '=') {
    return std::string(argument.substr(name.size() + 1));
  }
  // The option is the last argument, so there is nothing to take as its value.
  if (*index + 1 >= arguments.size()) {
    *error = std::string(name) + " needs a folder";
    return std::nullopt;
  }
  // This advances the caller's index past the value, so the loop does not read the value as an
  // option. The next argument is taken whatever it starts with, so "--web-root --json" sets the
  // web root to "--json".
  return std::string(arguments[++*index]);
}

// Whether `argument` is option `name`, alone or with "=value".
bool IsOption(std::string_view argument, std::string_view name) {
  // The '=' check stops a longer argument that shares the prefix, such as "--web-rootx", from
  // matching; that argument then falls through to "unknown option".
  return argument == name || (argument.starts_with(name) && argument.size() > name.size() &&
                              argument[name.size()] == '=');
}

}  // namespace

CommandLine ParseCommandLine(const std::vector<std::string_view>& arguments) {
  CommandLine line;
  // Every refusal returns a copy of the line with kUsageError and the message set, which ends the
  // parse.
  auto refuse = [&line](std::string error) {
    line.action = CommandLineAction::kUsageError;
    line.error = std::move(error);
    return line;
  };
  for (size_t index = 0; index < arguments.size(); ++index) {
    const std::string_view argument = arguments[index];
    // Help wins only over the arguments after it: "--bogus --help" is refused at --bogus before
    // --help is reached.
    if (argument == "--help" || argument == "-h") {
      line.action = CommandLineAction::kHelp;
      return line;
    }
    // A flag or folder given twice is no error, and for a folder the last value given counts.
    if (argument == "--online") {
      line.options.servers = ServerCheck::kOnline;
    } else if (argument == "--json") {
      line.options.format = OutputFormat::kJson;
    } else if (IsOption(argument, "--web-root") || IsOption(argument, "--ini-dir")) {
      // This is the option's name without any inline value: "--ini-dir=/srv" gives "--ini-dir",
      // and "--ini-dir" stays whole because find returns npos.
      const std::string_view name = argument.substr(0, argument.find('='));
      std::string error;
      std::optional<std::string> value = OptionValue(arguments, &index, name, &error);
      if (!value) return refuse(error);
      (name == "--web-root" ? line.options.webRoot : line.options.iniDirectory) = std::move(value);
    } else if (argument.starts_with("-")) {
      return refuse("unknown option " + std::string(argument));
    } else {
      return refuse("unexpected argument " + std::string(argument));
    }
  }
  // An empty argument list gives kRun with the default options.
  return line;
}
