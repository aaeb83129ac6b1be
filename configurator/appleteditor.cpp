/*
 * Carries out applet edits on the shared SiteDocument: a rename goes through only after
 * AcceptTypedText accepts the typed caption for a page, a bind passes straight to the document,
 * and a warning goes through EditorQuestions when an anonymous applet's server has an incomplete
 * account.
 */
#include "configurator/appleteditor.h"

#include "configurator/cameraeditor.h"
#include "platform/codepage.h"
#include "site/pageencoding.h"

bool AppletEditor::Rename(AppletAddress applet, std::u16string_view text) {
  // When the text is refused the document is left unchanged and false goes back to the caller.
  if (!AcceptTypedText(*questions_, text, TextDestination::kPage)) return false;
  document_->RenameApplet(applet, platform::Utf16ToWindows1251(text));
  return true;
}

void AppletEditor::Bind(AppletAddress applet, const std::string& server,
                        const std::string& camera) {
  document_->Bind(applet, server, camera);
}

void AppletEditor::WarnIfAnonymousWithoutAccount(AppletAddress applet) {
  const PageApplet& bound = document_->applet(applet);
  // Silent unless the applet is anonymous and its server's account is kIncomplete; any other
  // account state returns without a message.
  if (!bound.applet.AnonymousAccess ||
      document_->AccountOf(bound.applet.Server) != ServerAccount::kIncomplete) {
    return;
  }
  // Server and caption are held in Windows-1251, so they become UTF-8 to join the message text.
  questions_->Show("У сервера «" + Utf8FromWindows1251(bound.applet.Server) +
                       "» не указаны логин и пароль для анонимного доступа: апплет «" +
                       Utf8FromWindows1251(bound.caption) +
                       "» не сможет показывать камеру, пока они не указаны или анонимный "
                       "доступ не выключен.",
                   kProgramCaption, MessageIcon::kWarning);
}
