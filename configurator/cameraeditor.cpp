/*
 * Carries out the server and camera edits that the configurator's windows share. Typed names come
 * in UTF-16 and are converted to Windows-1251 for the document's checks and changes, while the
 * messages show them in UTF-8. RenameNode and DeleteNode first change the document. They then pass
 * the applets the change affected to AskAboutApplets, which asks one yes/no question and runs the
 * rebinding or unbinding only on yes. All messages go through questions_, and all changes go
 * through document_.
 */
#include "configurator/cameraeditor.h"

#include <cstdio>
#include <set>

#include "platform/codepage.h"
#include "site/pageencoding.h"

namespace {

// A typed text, or one of the document's Windows-1251 texts, in UTF-8 for a message.
std::string Utf8(std::u16string_view text) {
  // A text that cannot be encoded shows as an empty string instead of failing the message.
  return EncodePageText(text, PageEncoding::kUtf8).value_or("");
}

constexpr std::string_view kBindingCaption = "Привязка апплетов";

}  // namespace

std::string RefusedTextMessage(const TextCheck& check) {
  switch (check.problem) {
    case TextProblem::kNone:
      return {};
    case TextProblem::kOutsideWindows1251: {
      std::u16string character;
      // A code point above the Basic Multilingual Plane becomes a surrogate pair: for U+1F600,
      // 0x1F600 - 0x10000 = 0xF600, so the high unit is 0xD800 + 0x3D = 0xD83D and the low unit is
      // 0xDC00 + 0x200 = 0xDE00.
      if (check.character >= 0x10000) {
        character += static_cast<char16_t>(0xD800 + ((check.character - 0x10000) >> 10));
        character += static_cast<char16_t>(0xDC00 + ((check.character - 0x10000) & 0x3FF));
      } else {
        character += static_cast<char16_t>(check.character);
      }
      char code[16];
      // The code is padded to at least four hex digits (U+00E9 prints as 00E9), and 16 bytes hold
      // any unsigned 32-bit value.
      std::snprintf(code, sizeof code, "%04X", static_cast<unsigned>(check.character));
      return "Символ «" + Utf8(character) + "» (U+" + code +
             ") нельзя сохранить: настройки и значения апплетов хранятся в кодировке "
             "Windows-1251, в которой его нет.";
    }
    case TextProblem::kBlankAtEnd:
      return "Пробелы в начале и в конце текста не сохраняются в stream.ini. Уберите их.";
    case TextProblem::kEnclosingQuotes:
      return "Кавычки вокруг всего текста не сохраняются в stream.ini. Уберите их.";
    case TextProblem::kLineBreak:
      return "Перевод строки нельзя сохранить в stream.ini: каждое значение занимает одну "
             "строку. Уберите его.";
  }
  // Reached only for a problem value outside the listed enumerators, which is treated like kNone.
  return {};
}

bool AcceptTypedText(EditorQuestions& questions, std::u16string_view text,
                     TextDestination destination) {
  const TextCheck check = CheckStorableText(text, destination);
  // On refusal the warning is already shown, so a caller only has to drop the text.
  if (check.problem == TextProblem::kNone) return true;
  questions.Show(RefusedTextMessage(check), "Ошибка", MessageIcon::kWarning);
  return false;
}

void CameraEditor::ShowError(const std::string& text) {
  questions_->Show(text, "", MessageIcon::kError);
}

CameraEditor::Rename CameraEditor::RenameNode(const CameraPlace& place, std::u16string_view oldText,
                                              std::u16string_view text) {
  // Retyping the same text returns before any check, so it neither shows a message nor renames.
  if (text == oldText) return Rename::kUnchanged;
  const bool server = !place.camera;
  // The document's checks see the converted Windows-1251 bytes, not the typed text.
  const std::string newName = platform::Utf16ToWindows1251(text);
  const NameCheck check = server ? document_->CheckServerAddress(place.server, newName)
                                 : document_->CheckCameraName(place.server, *place.camera, newName);
  // The messages come in a fixed order: empty first, then unstorable text, then duplicates. A name
  // that is both unstorable and a duplicate therefore gets the encoding message.
  if (check == NameCheck::kEmpty) {
    ShowError(server ? "Адрес сервера не может быть пустым." : "Имя камеры не может быть пустым.");
    return Rename::kRefused;
  }
  if (!AcceptTypedText(*questions_, text,
                       server ? TextDestination::kSectionName : TextDestination::kKeyValue)) {
    return Rename::kRefused;
  }
  if (check == NameCheck::kDuplicateServer) {
    ShowError("Сервер с таким адресом уже существует!");
    return Rename::kRefused;
  }
  if (check == NameCheck::kDuplicateCamera) {
    ShowError("Камера с таким именем уже существует!");
    return Rename::kRefused;
  }
  // The applets bound to the old name may follow it to the new one.
  const std::string oldShown = Utf8(oldText);
  const std::string newShown = Utf8(text);
  if (server) {
    // The rename takes effect whatever the answer; only the rebinding of the returned applets
    // depends on a yes. AskAboutApplets runs the lambda before returning, while bound and newName
    // still exist.
    const std::vector<AppletAddress> bound = document_->RenameServer(place.server, newName);
    AskAboutApplets(bound, "Апплетов, привязанных к серверу «" + oldShown + "»: ",
                    ".\nПривязать их к серверу «" + newShown + "»?",
                    [&] { document_->SetServerOf(bound, newName); });
  } else {
    const std::vector<AppletAddress> bound =
        document_->RenameCamera(place.server, *place.camera, newName);
    AskAboutApplets(bound, "Апплетов, привязанных к камере «" + oldShown + "»: ",
                    ".\nПривязать их к камере «" + newShown + "»?",
                    [&] { document_->SetCameraOf(bound, newName); });
  }
  return Rename::kTaken;
}

bool CameraEditor::DeleteNode(const CameraPlace& place) {
  // The name is copied before the delete, so the question afterwards can still name the removed
  // node.
  const TConfServer& server = document_->servers()[place.server];
  const std::string name =
      Utf8FromWindows1251(place.camera ? server.Senders[*place.camera] : server.Address);
  // A camera, or a server with no cameras, is deleted without confirmation.
  if (!place.camera && !server.Senders.empty() &&
      questions_->Ask("Удалить сервер «" + name + "» вместе с его камерами (" +
                          std::to_string(server.Senders.size()) + ")?",
                      "Удаление сервера", AnswerChoice::kYesNo) != MessageAnswer::kYes) {
    return false;
  }
  // The applets that were bound through the deleted node, and are no longer, may be
  // unbound; another server of the same address may still hold their camera.
  const std::vector<AppletAddress> lost = place.camera
                                              ? document_->DeleteCamera(place.server, *place.camera)
                                              : document_->DeleteServer(place.server);
  // The node is already gone here; a no leaves the applets bound to the name it had.
  AskAboutApplets(lost,
                  (place.camera ? "Апплетов, привязанных к удалённой камере «"
                                : "Апплетов, привязанных к удалённому серверу «") +
                      name + "»: ",
                  ".\nОтвязать их?", [&] { document_->Unbind(lost); });
  return true;
}

void CameraEditor::AskAboutApplets(const std::vector<AppletAddress>& applets,
                                   const std::string& question, const std::string& after,
                                   const std::function<void()>& follow) {
  // An empty list asks nothing.
  if (applets.empty()) return;
  // Pages are counted once each: three applets on pages 0, 0 and 2 give 3 applets on 2 pages.
  std::set<size_t> pages;
  for (const AppletAddress& applet : applets) pages.insert(applet.page);
  const std::string text = question + std::to_string(applets.size()) +
                           " (страниц: " + std::to_string(pages.size()) + ")" + after;
  if (questions_->Ask(text, kBindingCaption, AnswerChoice::kYesNo) == MessageAnswer::kYes) {
    follow();
  }
}

std::string CameraEditor::CredentialsCaption(size_t server) const {
  // The server index must be in range, since the list is indexed without a check.
  return "Анонимный доступ к серверу " + Utf8FromWindows1251(document_->servers()[server].Address);
}

bool CameraEditor::SetAccount(size_t server, std::u16string_view login,
                              std::u16string_view password) {
  // Once the login fails, the password is not checked, so at most one message appears, and nothing
  // is stored unless both pass.
  if (!AcceptTypedText(*questions_, login, TextDestination::kKeyValue) ||
      !AcceptTypedText(*questions_, password, TextDestination::kKeyValue)) {
    return false;
  }
  document_->SetAccount(server, platform::Utf16ToWindows1251(login),
                        platform::Utf16ToWindows1251(password));
  return true;
}
