#include "configurator/cameraedits.h"

#include <set>

#include "configurator/ansitext.h"
#include "configurator/typedtext.h"

CameraEdits::CameraEdits(SiteDocument* document, std::function<MessageSeam&()> messages,
                         QWidget* owner)
    : document_(document), messages_(std::move(messages)), owner_(owner) {}

void CameraEdits::ShowError(const QString& text) {
  messages_().Show(owner_, text, QString(), MessageIcon::kError);
}

QString CameraEdits::Rename(const CameraPlace& place, const QString& oldText, const QString& text) {
  if (text == oldText) return oldText;
  const bool server = !place.camera;
  const std::string newName = ToAnsi(text);
  const NameCheck check = server ? document_->CheckServerAddress(place.server, newName)
                                 : document_->CheckCameraName(place.server, *place.camera, newName);
  if (check == NameCheck::kEmpty) {
    ShowError(server ? QStringLiteral("Адрес сервера не может быть пустым.")
                     : QStringLiteral("Имя камеры не может быть пустым."));
    return oldText;
  }
  if (!AcceptTypedText(messages_(), owner_, text,
                       server ? TextDestination::kSectionName : TextDestination::kKeyValue)) {
    return oldText;
  }
  if (check == NameCheck::kDuplicateServer) {
    ShowError(QStringLiteral("Сервер с таким адресом уже существует!"));
    return oldText;
  }
  if (check == NameCheck::kDuplicateCamera) {
    ShowError(QStringLiteral("Камера с таким именем уже существует!"));
    return oldText;
  }
  // The applets bound to the old name may follow it to the new one.
  if (server) {
    const std::vector<AppletAddress> bound = document_->RenameServer(place.server, newName);
    FollowBindings(bound,
                   QStringLiteral("Апплетов, привязанных к серверу «%1»: %2 (страниц: %3).\n"
                                  "Привязать их к серверу «%4»?"),
                   oldText, text, [&] { document_->SetServerOf(bound, newName); });
  } else {
    const std::vector<AppletAddress> bound =
        document_->RenameCamera(place.server, *place.camera, newName);
    FollowBindings(bound,
                   QStringLiteral("Апплетов, привязанных к камере «%1»: %2 (страниц: %3).\n"
                                  "Привязать их к камере «%4»?"),
                   oldText, text, [&] { document_->SetCameraOf(bound, newName); });
  }
  return text;
}

bool CameraEdits::Delete(const CameraPlace& place) {
  const TConfServer& server = document_->servers()[place.server];
  const QString name = FromAnsi(place.camera ? server.Senders[*place.camera] : server.Address);
  if (!place.camera && !server.Senders.empty() &&
      messages_().Ask(owner_,
                      QStringLiteral("Удалить сервер «%1» вместе с его камерами (%2)?")
                          .arg(name, QString::number(server.Senders.size())),
                      QStringLiteral("Удаление сервера"),
                      AnswerChoice::kYesNo) != MessageAnswer::kYes) {
    return false;
  }
  // The applets that were bound through the deleted node, and are no longer, may be
  // unbound; another server of the same address may still hold their camera.
  const std::vector<AppletAddress> lost = place.camera
                                              ? document_->DeleteCamera(place.server, *place.camera)
                                              : document_->DeleteServer(place.server);
  FollowBindings(lost,
                 place.camera ? QStringLiteral("Апплетов, привязанных к удалённой камере «%1»: %2 "
                                               "(страниц: %3).\nОтвязать их?")
                              : QStringLiteral("Апплетов, привязанных к удалённому серверу «%1»: "
                                               "%2 (страниц: %3).\nОтвязать их?"),
                 name, QString(), [&] { document_->Unbind(lost); });
  return true;
}

void CameraEdits::FollowBindings(const std::vector<AppletAddress>& applets, const QString& question,
                                 const QString& oldName, const QString& newName,
                                 const std::function<void()>& follow) {
  if (applets.empty()) return;
  std::set<size_t> pages;
  for (const AppletAddress& applet : applets) pages.insert(applet.page);
  const QString count = QString::number(applets.size());
  const QString pageCount = QString::number(pages.size());
  const QString text = newName.isNull() ? question.arg(oldName, count, pageCount)
                                        : question.arg(oldName, count, pageCount, newName);
  if (messages_().Ask(owner_, text, QStringLiteral("Привязка апплетов"), AnswerChoice::kYesNo) ==
      MessageAnswer::kYes) {
    follow();
  }
}
