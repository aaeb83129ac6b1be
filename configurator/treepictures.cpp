#include "configurator/treepictures.h"

#include "platform/codepage.h"
#include "site/pageencoding.h"

namespace {

std::string Utf8OfAnsi(std::string_view text) {
  return EncodePageText(platform::Windows1251ToUtf16(text), PageEncoding::kUtf8).value_or("");
}

}  // namespace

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
  return {};
}

PageTreeImage AppletImage(Binding binding) {
  return binding == Binding::kBound ? kBoundAppletImage : kUnboundAppletImage;
}

std::string BindingHint(Binding binding, const TNodeApplet& applet) {
  const std::string server = Utf8OfAnsi(applet.Server);
  const std::string camera = Utf8OfAnsi(applet.Sender);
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
  return {};
}
