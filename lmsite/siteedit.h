#pragma once

#include <optional>
#include <string>
#include <vector>

#include "configurator/sitedocument.h"
#include "lmsite/commandline.h"

// One edit of lmsite applied to a site document, with the configurator's rules: the
// same checks of names and values, the same document operations, so that a save writes
// what the configurator writes for the same change. Texts of the invocation are UTF-8;
// messages are UTF-8 with the files' names shown safe for a terminal.

enum class EditOutcome {
  kApplied,     // the document holds the change
  kRefused,     // nothing changed: `message` says why
  kUnreadable,  // nothing changed: the page the edit needs could not be read
};

struct EditResult {
  EditOutcome outcome = EditOutcome::kApplied;
  std::string message;
  // What the edit did besides, one line each: applets unbound or following a renamed
  // camera, and warnings the configurator would show.
  std::vector<std::string> notes;
};

// Applies the editing command of `invocation` to `document` (loaded), `password` being
// what set-login read. A reading command is refused.
EditResult ApplyEdit(SiteDocument* document, const Invocation& invocation,
                     const std::string& password);

// The page that `page` names: a listed page whose path it is or whose name in the web
// root it is; else, when it is the path of a regular file, that page added to the
// document's list. Nothing when it names no page.
std::optional<size_t> FindOrAddPage(SiteDocument* document, const std::string& page);

// The name of a page as lmsite shows it: its name in the web root, or its full path for
// a page from elsewhere.
std::string PageName(const SiteDocument& document, size_t page);

// Why a file could not be read or written, as a message says it after the file's name.
std::string FailureText(const platform::Status& status);

// What saving the document came to.
enum class SaveResultKind {
  kSaved,    // every changed file written (or nothing to write)
  kRefused,  // a change another program made meets the edit, or a value a page refused:
             // nothing written, or (refused values) written but for those values
  kFailed,   // a file could not be read or written
};

struct SaveResult {
  SaveResultKind kind = SaveResultKind::kSaved;
  std::vector<std::string> written;   // the paths written, in save order
  std::vector<std::string> messages;  // UTF-8, one line each: conflicts, failures, refusals
};

// Saves the document as the configurator saves it, answering its questions as a script
// needs: a field that another program changed as well cancels the whole save.
SaveResult SaveSite(SiteDocument* document);
