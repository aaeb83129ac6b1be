#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "configurator/editorquestions.h"
#include "configurator/sitedocument.h"
#include "configurator/storabletext.h"

// The edits of servers and cameras that the configurator's windows share: the checks of
// a name typed into the camera tree, and the questions a rename or a delete asks before
// it changes what applets show (a rename lets the applets bound to the old name follow
// it, a delete lets the applets that lose their camera be unbound). Names come as typed,
// UTF-16; the document holds them in Windows-1251. The document and the questions must
// outlive the editor.

// A node of the camera tree by position: the server, and the camera when it is one.
struct CameraPlace {
  size_t server = 0;
  std::optional<size_t> camera;

  bool operator==(const CameraPlace&) const = default;
};

// Why a typed text is refused, in words; empty for a text without a problem.
std::string RefusedTextMessage(const TextCheck& check);

// Whether `text` can go to `destination` unchanged; when it cannot, says why.
bool AcceptTypedText(EditorQuestions& questions, std::u16string_view text,
                     TextDestination destination);

class CameraEditor {
 public:
  CameraEditor(SiteDocument* document, EditorQuestions* questions)
      : document_(document), questions_(questions) {}

  enum class Rename { kTaken, kRefused, kUnchanged };
  // Gives the node at `place` the name `text`, typed over `oldText`: unchanged when they
  // are equal; refused (with a message that says why) when it is empty, cannot be stored
  // as it is, or repeats a name; taken otherwise, after asking whether the applets bound
  // to the old name follow.
  Rename RenameNode(const CameraPlace& place, std::u16string_view oldText,
                    std::u16string_view text);
  // Deletes the server, after asking when it has cameras, or the camera; false when the
  // administrator kept it. Then asks whether the applets that lost their camera are
  // unbound.
  bool DeleteNode(const CameraPlace& place);

  // The caption of the credentials dialog of server `server`, UTF-8.
  std::string CredentialsCaption(size_t server) const;

  // Gives server `server` the anonymous-access account typed in the credentials dialog;
  // an account the file cannot keep is refused whole, with a message, and the old one
  // stays (false).
  bool SetAccount(size_t server, std::u16string_view login, std::u16string_view password);

 private:
  // Asks whether `applets` follow their renamed or deleted node: `question` is the text
  // before the number of applets, `after` the text after the number of pages. Runs
  // `follow` when the answer is yes.
  void AskAboutApplets(const std::vector<AppletAddress>& applets, const std::string& question,
                       const std::string& after, const std::function<void()>& follow);
  void ShowError(const std::string& text);

  SiteDocument* document_;
  EditorQuestions* questions_;
};
