#pragma once

#include <string>
#include <string_view>

#include "configurator/editorquestions.h"
#include "configurator/sitedocument.h"

// The page tree's edits of applets that the configurator's windows share: a caption
// typed over an applet's, and the bind of a camera dropped on an applet or chosen in the
// bind dialog. The document and the questions must outlive the editor.

// The caption of the configurator's main window, which its own messages carry too.
inline constexpr std::string_view kProgramCaption = "Конфигуратор веб-трансляции ZORIVEX";

class AppletEditor {
 public:
  AppletEditor(SiteDocument* document, EditorQuestions* questions)
      : document_(document), questions_(questions) {}

  // Gives the applet the caption `text` as typed, its name in the page; false, with a
  // message that says why, when the page could not keep it as it is.
  bool Rename(AppletAddress applet, std::u16string_view text);

  // Binds the applet to `camera` of `server` (Windows-1251, as the camera tree holds
  // them).
  void Bind(AppletAddress applet, const std::string& server, const std::string& camera);

  // Without its server's login and password the viewer cannot show the camera of an
  // anonymous applet: the administrator learns it at the bind, not at a later commit.
  // Warns when the applet is such a one.
  void WarnIfAnonymousWithoutAccount(AppletAddress applet);

 private:
  SiteDocument* document_;
  EditorQuestions* questions_;
};
