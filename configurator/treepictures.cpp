/*
 * Picks each tree node's picture index and hint from the site's data. A server counts as having an
 * account only when both login and password are non-empty. Only Binding::kBound shows the bound
 * picture; every other binding gets the unbound picture and a hint naming whether the server or
 * the camera was not found. Applet names are converted from Windows-1251 before they go into a
 * UTF-8 hint.
 */
#include "configurator/treepictures.h"

#include "configurator/editormessages.h"
#include "platform/codepage.h"
#include "site/pageencoding.h"

CameraTreeImage ServerImage(const TConfServer& server) {
  return server.Login.empty() || server.Password.empty() ? kServerWithoutAccount
                                                         : kServerWithAccount;
}

std::string CameraTreeHint(CameraTreeImage image) {
  switch (image) {
    case kServerWithAccount:
      return "Логин и пароль для анонимного доступа указаны";
    case kServerWithoutAccount:
      return "Не указан логин или пароль для анонимного доступа";
    case kCameraImage:
      return "Камера: перетащите её на апплет страницы, чтобы привязать";
  }
  // Reached only for a value outside the enumeration: no hint.
  return {};
}

PageTreeImage AppletImage(Binding binding) {
  return binding == Binding::kBound ? kBoundAppletImage : kUnboundAppletImage;
}

std::string BindingHint(Binding binding, const TNodeApplet& applet) {
  const std::string server = Utf8FromWindows1251(applet.Server);
  const std::string camera = Utf8FromWindows1251(applet.Sender);
  switch (binding) {
    case Binding::kBound:
      return "Привязан к камере «" + camera + "» сервера «" + server + "»";
    case Binding::kUnbound:
      return "Не привязан к камере";
    case Binding::kUnknownServer:
      return "Не привязан: сервера «" + server + "» нет среди доступных";
    case Binding::kUnknownCamera:
      return "Не привязан: у сервера «" + server + "» нет камеры «" + camera + "»";
  }
  // Reached only for a value outside the enumeration: no hint.
  return {};
}

std::string PageHint(const DocumentPage& page) {
  // A deleted page is reported first, even when its last read also failed.
  if (page.deleted) {
    return "Страница удалена другой программой; её изменения не сохранятся. Её можно убрать "
           "из списка.";
  }
  // A page refused for its size names the page size limit in the reason.
  if (!page.readStatus.ok()) {
    return "Не удается прочитать страницу: " +
           ReadFailureText(page.readStatus, CHTMLParser::kPageSizeLimit);
  }
  // A page that was read without error gets no hint.
  return std::string();
}
