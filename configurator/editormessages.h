#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "configurator/editorquestions.h"
#include "configurator/sitedocument.h"
#include "platform/status.h"
#include "site/pagemerge.h"
#include "site/pages.h"
#include "site/servermerge.h"

// The texts of the editor's messages that say why something was not kept, the same in
// every window. Texts are UTF-8; 8-bit values are read as Windows-1251 and paths as the
// file system holds them (platform::Utf8OfPath).

// The reason a file operation failed, in Russian like every message of the configurator:
// the system's error `error` (an errno value). An error the table does not know is told in
// the system's own words, with its number.
std::string SystemErrorText(int error);

// Why a file read failed, as SystemErrorText tells it; a file refused for its size names
// the limit, `sizeLimit` bytes, in mebibytes.
std::string ReadFailureText(const platform::Status& status, std::uint64_t sizeLimit);

// A file's name without its folder (either separator on Windows), as messages and the
// trees show it.
std::string FileNameShown(const std::string& path);

// One line per applet value a page did not take, with the reason.
std::string WriteProblemsMessage(const std::vector<AppletWriteProblem>& problems);

// The question before stream.ini takes the window's version of what another program
// changed too: one line per conflict. `path` is the file as messages name it, UTF-8.
std::string ServerConflictsQuestion(const std::string& path,
                                    const std::vector<ServerConflict>& conflicts);

// A field of an applet in words, as the kit's own messages name it: "ширина", "камера", ...
std::string AppletFieldText(AppletField field);

// The question before pages take either side's value of fields that another program
// changed too: one line per page, applet and field, with both values.
std::string PageConflictsQuestion(const std::vector<PageConflicts>& pages);

// One line per applet field given the window's binding because only it names what
// stream.ini holds, and per applet the page no longer holds recognisably.
std::string AppletConflictsMessage(const std::vector<AppletConflict>& followedBindings,
                                   const std::vector<UnmatchedApplet>& unmatched);

// A message box's content.
struct EditorMessage {
  std::string text;
  std::string caption;
  MessageIcon icon;
};

// The messages a save's report calls for, per file in order: a failure with its reason,
// the values a page refused, the values a page kept.
std::vector<EditorMessage> SaveReportMessages(const SaveReport& report);

// The status line after a look at the files: which were read again, which hold changes
// of another program that meet the window's at save. Empty for no change.
std::string OutsideChangesStatus(const std::vector<OutsideChange>& changes);

// The pages that could not be read, one line each with the system's reason; empty when
// every page was read.
std::string UnreadablePagesMessage(const std::vector<DocumentPage>& pages);
