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
#include "platform/terminal.h"

namespace {

constexpr int kDone = 0;
constexpr int kRefused = 1;
constexpr int kCannotRun = 2;

int Complain(int status, const std::string& message) {
  platform::WriteUtf8(platform::StandardStream::kError, "lmsite: " + message + "\n");
  return status;
}

void Print(const std::string& text) {
  platform::WriteUtf8(platform::StandardStream::kOutput, text);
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
    const std::optional<size_t> page = FindOrAddPage(document, platform::PathOfUtf8(name));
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
    Print(json ? ServersJsonText(document->servers()) : ServersText(document->servers()));
    return kDone;
  }
  const std::optional<std::vector<size_t>> pages = ListedPages(document, invocation.operands);
  if (!pages) return kRefused;
  // The pages that could be read are listed; one that could not is named, and the
  // listing ends as one that could not read everything.
  Print(json ? AppletsJsonText(*document, *pages) : AppletsText(*document, *pages));
  int status = kDone;
  for (const size_t page : *pages) {
    const DocumentPage& listed = document->pages()[page];
    if (!listed.readStatus.ok()) {
      status = Complain(kCannotRun, ShownPath(listed.path) + " " + FailureText(listed.readStatus));
    }
  }
  return status;
}

int Edit(SiteDocument* document, const Invocation& invocation, const std::string& password) {
  const EditResult edit = ApplyEdit(document, invocation, password);
  switch (edit.outcome) {
    case EditOutcome::kApplied:
      break;
    case EditOutcome::kRefused:
      return Complain(kRefused, edit.message);
    case EditOutcome::kUnreadable:
      return Complain(kCannotRun, edit.message);
  }
  std::string notes;
  for (const std::string& note : edit.notes) notes += note + "\n";
  Print(notes);

  if (invocation.mode == WriteMode::kDryRun) {
    const std::string changes = ChangesText(*document);
    Print(changes.empty() ? "nothing to change\n" : "would write:\n" + changes);
    return kDone;
  }
  const SaveResult saved = SaveSite(document);
  std::string written;
  for (const std::string& path : saved.written) written += "written: " + ShownPath(path) + "\n";
  Print(written);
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
  const std::vector<std::string> texts = platform::Utf8Arguments(argc, argv);
  const CommandLine commandLine =
      ParseCommandLine(std::vector<std::string_view>(texts.begin(), texts.end()));
  switch (commandLine.action) {
    case CommandLineAction::kHelp:
      Print(kHelpText);
      return kDone;
    case CommandLineAction::kUsageError:
      return Complain(kCannotRun, VisibleText(commandLine.error) + "\n" + kUsageText);
    case CommandLineAction::kRun:
      break;
  }

  Invocation invocation = commandLine.invocation;
  // The folders are paths of the file system from here on; the names stay UTF-8.
  if (invocation.webRoot) invocation.webRoot = platform::PathOfUtf8(*invocation.webRoot);
  if (invocation.iniDirectory) {
    invocation.iniDirectory = platform::PathOfUtf8(*invocation.iniDirectory);
  }
  if (const std::optional<std::string> complaint =
          platform::TakeFoldersFromSettings(&invocation.webRoot, &invocation.iniDirectory)) {
    return Complain(kCannotRun, ShownPath(*complaint));
  }
  std::error_code error;
  if (!std::filesystem::is_directory(platform::FileSystemPath(*invocation.webRoot), error)) {
    return Complain(kCannotRun, "the web root " + ShownPath(*invocation.webRoot) + " is no folder");
  }
  // Read at once, before the site: the program that pipes it in is not kept waiting
  // while a large site loads, nor left writing into a pipe no one reads.
  const std::string password =
      invocation.password == PasswordSource::kStandardInput ? platform::ReadUtf8Line() : "";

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
