// lmsite: reads and edits a camera site (stream.ini and the applets of the pages) from
// the command line, with the configurator's rules, merges and saves. See --help; exit
// status 0 done, 1 refused, 2 a file could not be read or written, or a wrong call.

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "configurator/sitedocument.h"
#include "lmcheck/visibletext.h"
#include "lmsite/commandline.h"
#include "lmsite/siteedit.h"
#include "lmsite/sitelisting.h"
#include "lmsite/terminaltext.h"
#include "platform/configuratorsettings.h"
#include "platform/file.h"
#include "platform/filesystempath.h"

namespace {

constexpr int kDone = 0;
constexpr int kRefused = 1;
constexpr int kCannotRun = 2;

int Complain(int status, const std::string& message) {
  std::fprintf(stderr, "lmsite: %s\n", message.c_str());
  return status;
}

// The first line of standard input, without its line end.
std::string ReadPasswordLine() {
  std::string line;
  for (int character = std::getchar(); character != EOF && character != '\n';
       character = std::getchar()) {
    line += static_cast<char>(character);
  }
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return line;
}

// The pages `applets` lists: those named, or every page of the list.
std::optional<std::vector<size_t>> ListedPages(SiteDocument* document,
                                               const std::vector<std::string>& names) {
  std::vector<size_t> pages;
  if (names.empty()) {
    for (size_t page = 0; page < document->pages().size(); ++page) pages.push_back(page);
    return pages;
  }
  for (const std::string& name : names) {
    const std::optional<size_t> page = FindOrAddPage(document, name);
    if (!page) {
      Complain(kRefused, "no page " + VisibleQuoted(name) + " in the web root, and no such file");
      return std::nullopt;
    }
    pages.push_back(*page);
  }
  return pages;
}

int Read(SiteDocument* document, const Invocation& invocation) {
  const bool json = invocation.format == OutputFormat::kJson;
  if (invocation.command == Command::kServers) {
    platform::WriteToStandardOutput(json ? ServersJsonText(document->servers())
                                         : ServersText(document->servers()));
    return kDone;
  }
  const std::optional<std::vector<size_t>> pages = ListedPages(document, invocation.operands);
  if (!pages) return kRefused;
  for (const size_t page : *pages) {
    const DocumentPage& listed = document->pages()[page];
    if (!listed.readStatus.ok()) {
      Complain(kCannotRun, ShownPath(listed.path) + " " + FailureText(listed.readStatus));
    }
  }
  platform::WriteToStandardOutput(json ? AppletsJsonText(*document, *pages)
                                       : AppletsText(*document, *pages));
  return kDone;
}

int Edit(SiteDocument* document, const Invocation& invocation, const std::string& password) {
  const EditResult edit = ApplyEdit(document, invocation, password);
  if (edit.outcome == EditOutcome::kRefused) return Complain(kRefused, edit.message);
  std::string notes;
  for (const std::string& note : edit.notes) notes += note + "\n";
  platform::WriteToStandardOutput(notes);

  if (invocation.mode == WriteMode::kDryRun) {
    const std::string changes = ChangesText(*document);
    platform::WriteToStandardOutput(changes.empty() ? "nothing to change\n"
                                                    : "would write:\n" + changes);
    return kDone;
  }
  const SaveResult saved = SaveSite(document);
  std::string written;
  for (const std::string& path : saved.written) written += "written: " + ShownPath(path) + "\n";
  platform::WriteToStandardOutput(written);
  for (const std::string& message : saved.messages) Complain(kRefused, message);
  switch (saved.kind) {
    case SaveResultKind::kSaved:
      return kDone;
    case SaveResultKind::kRefused:
      return kRefused;
    case SaveResultKind::kFailed:
      return kCannotRun;
  }
  return kCannotRun;
}

int Run(int argc, char* argv[]) {
  const std::vector<std::string_view> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
  const CommandLine commandLine = ParseCommandLine(arguments);
  switch (commandLine.action) {
    case CommandLineAction::kHelp:
      platform::WriteToStandardOutput(kHelpText);
      return kDone;
    case CommandLineAction::kUsageError:
      std::fprintf(stderr, "lmsite: %s\n%s\n", VisibleText(commandLine.error).c_str(), kUsageText);
      return kCannotRun;
    case CommandLineAction::kRun:
      break;
  }

  Invocation invocation = commandLine.invocation;
  if (const std::optional<std::string> complaint =
          platform::TakeFoldersFromSettings(&invocation.webRoot, &invocation.iniDirectory)) {
    return Complain(kCannotRun, VisibleText(*complaint));
  }
  std::error_code error;
  if (!std::filesystem::is_directory(platform::FileSystemPath(*invocation.webRoot), error)) {
    return Complain(kCannotRun, "the web root " + ShownPath(*invocation.webRoot) + " is no folder");
  }
  // Read before the site, so that a script that pipes it in is not kept waiting on a
  // site that cannot be read.
  const std::string password =
      invocation.password == PasswordSource::kStandardInput ? ReadPasswordLine() : "";

  SiteDocument document(*invocation.webRoot, *invocation.iniDirectory);
  const platform::Status servers = document.LoadServers();
  // A site without stream.ini yet may get its first server; anything else that keeps the
  // file from being read would have a save lose what it holds.
  const bool missing =
      servers.failure() == platform::FileFailure::kMissing && servers.systemError() == ENOENT;
  if (!servers.ok() && !(missing && !IsReading(invocation.command))) {
    return Complain(kCannotRun,
                    ShownPath(document.configurationPath()) + " " + FailureText(servers));
  }
  document.LoadPages({});
  return IsReading(invocation.command) ? Read(&document, invocation)
                                       : Edit(&document, invocation, password);
}

}  // namespace

int main(int argc, char* argv[]) {
  try {
    return Run(argc, argv);
  } catch (const std::bad_alloc&) {
    // A fixed text: making a message could fail the same way.
    std::fputs("lmsite: out of memory: the site is too large to edit here\n", stderr);
    return kCannotRun;
  }
}
