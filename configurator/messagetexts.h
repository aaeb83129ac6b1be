#pragma once

#include <QString>
#include <vector>

#include "configurator/messageseam.h"
#include "configurator/sitedocument.h"
#include "configurator/storabletext.h"
#include "site/pagemerge.h"
#include "site/pages.h"
#include "site/servermerge.h"

// The texts of the configurator's messages that say why something was not kept.

// One line per applet value a page did not take, with the reason.
QString WriteProblemsMessage(const std::vector<AppletWriteProblem>& problems);

// The question before stream.ini takes the window's version of what another program
// changed too: one line per conflict. `path` is the file as messages name it.
QString ServerConflictsQuestion(const QString& path, const std::vector<ServerConflict>& conflicts);

// A field of an applet in words, as the kit's own messages name it: "ширина", "камера", ...
QString AppletFieldText(AppletField field);

// The question before pages take either side's value of fields that another program
// changed too: one line per page, applet and field, with both values.
QString PageConflictsQuestion(const std::vector<PageConflicts>& pages);

// One line per applet field given the window's binding because only it names what
// stream.ini holds, and per applet the page no longer holds recognisably.
QString AppletConflictsMessage(const std::vector<AppletConflict>& followedBindings,
                               const std::vector<UnmatchedApplet>& unmatched);

// A message box's content.
struct WindowMessage {
  QString text;
  QString caption;
  MessageIcon icon;
};

// The messages a save's report calls for, per file in order: a failure with its reason,
// the values a page refused, the values a page kept. Paths are given as the file system
// holds them.
std::vector<WindowMessage> SaveReportMessages(const SaveReport& report);

// The status line after a look at the files: which were read again, which hold changes
// of another program that meet the window's at save. Empty for no change.
QString OutsideChangesStatus(const std::vector<OutsideChange>& changes);

// The pages that could not be read, one line each with the system's reason; empty when
// every page was read.
QString UnreadablePagesMessage(const std::vector<DocumentPage>& pages);
