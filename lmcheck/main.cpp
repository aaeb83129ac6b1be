// lmcheck: audits a camera site (stream.ini and the pages of the web root) with the
// kit's own readers and prints what is broken, before a visitor finds out. See
// --help; exit status 0 without problems, 1 with problems, 2 when it cannot run.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "lmcheck/iniaudit.h"
#include "lmcheck/logincheck.h"
#include "lmcheck/options.h"
#include "lmcheck/pageaudit.h"
#include "lmcheck/reportjson.h"
#include "lmcheck/reporttext.h"
#include "lmcheck/visibletext.h"
#include "platform/configuratorsettings.h"
#include "platform/file.h"
#include "platform/filesystempath.h"
#include "platform/terminal.h"

namespace {

constexpr int kNoProblems = 0;
constexpr int kProblems = 1;
constexpr int kCannotRun = 2;

Colour OutputColour() {
  const char* noColour = std::getenv("NO_COLOR");
  const char* terminal = std::getenv("TERM");
  const bool colours = platform::StandardOutputIsTerminal() &&
                       (noColour == nullptr || *noColour == 0) &&
                       (terminal == nullptr || std::string_view(terminal) != "dumb");
  return colours ? Colour::kTerminal : Colour::kNone;
}

// Says why lmcheck cannot run. The message names folders and files, from the command
// line or the settings, which are shown escaped like the report's names.
int CannotRun(const std::string& message) {
  std::fprintf(stderr, "lmcheck: %s\n", VisibleText(message).c_str());
  return kCannotRun;
}

int Run(int argc, char* argv[]) {
  const std::vector<std::string_view> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
  const CommandLine commandLine = ParseCommandLine(arguments);
  switch (commandLine.action) {
    case CommandLineAction::kHelp:
      platform::WriteToStandardOutput(kHelpText);
      return kNoProblems;
    case CommandLineAction::kUsageError:
      std::fprintf(stderr, "lmcheck: %s\n%s\n", VisibleText(commandLine.error).c_str(), kUsageLine);
      return kCannotRun;
    case CommandLineAction::kRun:
      break;
  }

  Options options = commandLine.options;
  if (const std::optional<std::string> complaint =
          platform::TakeFoldersFromSettings(&options.webRoot, &options.iniDirectory)) {
    return CannotRun(*complaint);
  }
  std::error_code error;
  if (!std::filesystem::is_directory(platform::FileSystemPath(*options.webRoot), error)) {
    return CannotRun("the web root " + *options.webRoot + " is no folder");
  }

  SiteReport report;
  StreamIniServers servers = AuditStreamIni(*options.iniDirectory, &report);
  AuditPages(*options.webRoot, servers, &report);
  if (options.servers == ServerCheck::kOnline) CheckServersOnline(servers.servers, &report);

  // The report takes the server list, which it shows a server at a time.
  report.servers = std::move(servers.servers);
  const ReportSink toStandardOutput = [](std::string_view text) {
    platform::WriteToStandardOutput(text);
  };
  if (options.format == OutputFormat::kJson) {
    ReportJson(report, toStandardOutput);
  } else {
    ReportText(report, OutputColour(), toStandardOutput);
  }
  return report.problems.empty() ? kNoProblems : kProblems;
}

}  // namespace

int main(int argc, char* argv[]) {
  // A site too large for the memory at hand is a site lmcheck cannot audit: it says so
  // and exits with its status for that, rather than aborting or reporting a file that
  // could not be read for want of memory as a problem of the site.
  try {
    return Run(argc, argv);
  } catch (const std::bad_alloc&) {
    // A fixed text: making a message could fail the same way.
    std::fputs("lmcheck: out of memory: the site is too large to audit here\n", stderr);
    return kCannotRun;
  } catch (const std::system_error& error) {
    // The system refused something else the audit needs (a thread, a lock): no finding
    // about the site either.
    std::fprintf(stderr, "lmcheck: the system refused a resource lmcheck needs: %s\n",
                 error.what());
    return kCannotRun;
  }
}
