/*
 * Implements the message seam with modal QMessageBox dialogs and adapts the editor's questions to
 * it. Show and Ask each build a box owned by the given widget and set in that widget's font, run
 * it modally, and map the caller's icon or the clicked button onto the shared enums. SeamQuestions
 * turns UTF-8 views into QString and forwards each call to whatever seam its function returns at
 * that moment.
 */
#include "configurator/messageseam.h"

#include <QMessageBox>
#include <QPushButton>

namespace {

// A box in its owner's font: a window of its own does not take it by itself.
void UseOwnersFont(QMessageBox& box, const QWidget* owner) {
  // With no owner the box keeps its own font.
  if (owner != nullptr) box.setFont(owner->font());
}

}  // namespace

void MessageBoxSeam::Show(QWidget* owner, const QString& text, const QString& caption,
                          MessageIcon icon) {
  QMessageBox box(owner);
  UseOwnersFont(box, owner);
  box.setText(text);
  box.setWindowTitle(caption);
  switch (icon) {
    case MessageIcon::kError:
      box.setIcon(QMessageBox::Critical);
      break;
    case MessageIcon::kWarning:
      box.setIcon(QMessageBox::Warning);
      break;
    case MessageIcon::kInformation:
      box.setIcon(QMessageBox::Information);
      break;
    case MessageIcon::kQuestion:
      box.setIcon(QMessageBox::Question);
      break;
  }
  box.exec();
}

MessageAnswer MessageBoxSeam::Ask(QWidget* owner, const QString& text, const QString& caption,
                                  AnswerChoice choice) {
  QMessageBox box(owner);
  UseOwnersFont(box, owner);
  box.setText(text);
  box.setWindowTitle(caption);
  box.setIcon(QMessageBox::Question);
  // Overwrite or cancel: Отмена is both default and escape button, so Enter or Escape never
  // overwrites; only a click on Перезаписать gives kYes.
  if (choice == AnswerChoice::kOverwriteCancel) {
    QPushButton* overwrite = box.addButton(QStringLiteral("Перезаписать"), QMessageBox::AcceptRole);
    QPushButton* cancel = box.addButton(QStringLiteral("Отмена"), QMessageBox::RejectRole);
    box.setDefaultButton(cancel);
    box.setEscapeButton(cancel);
    box.exec();
    return box.clickedButton() == overwrite ? MessageAnswer::kYes : MessageAnswer::kCancel;
  }
  // The three-way page-conflict choice: Из окна gives kYes, Из файла gives kNo, and anything else,
  // Escape included, gives kCancel.
  if (choice == AnswerChoice::kWindowFileCancel) {
    QPushButton* window = box.addButton(QStringLiteral("Из окна"), QMessageBox::YesRole);
    QPushButton* file = box.addButton(QStringLiteral("Из файла"), QMessageBox::NoRole);
    QPushButton* cancel = box.addButton(QStringLiteral("Отмена"), QMessageBox::RejectRole);
    box.setDefaultButton(cancel);
    box.setEscapeButton(cancel);
    box.exec();
    if (box.clickedButton() == window) return MessageAnswer::kYes;
    if (box.clickedButton() == file) return MessageAnswer::kNo;
    return MessageAnswer::kCancel;
  }
  // The buttons carry the program's own Russian words, whatever Qt's language.
  QPushButton* yes = box.addButton(QStringLiteral("Да"), QMessageBox::YesRole);
  QPushButton* no = box.addButton(QStringLiteral("Нет"), QMessageBox::NoRole);
  // Only kYesNoCancel gets a third button; any other choice reaching this point gets just Да and
  // Нет.
  QPushButton* cancel = choice == AnswerChoice::kYesNoCancel
                            ? box.addButton(QStringLiteral("Отмена"), QMessageBox::RejectRole)
                            : nullptr;
  box.setDefaultButton(yes);
  // Without Отмена, Escape is routed to Нет, so closing a two-button box answers Нет.
  box.setEscapeButton(cancel != nullptr ? cancel : no);
  box.exec();
  if (box.clickedButton() == yes) return MessageAnswer::kYes;
  // With no cancel button every answer other than Да is kNo, whatever closed the box.
  if (box.clickedButton() == no || cancel == nullptr) return MessageAnswer::kNo;
  return MessageAnswer::kCancel;
}

namespace {

// Converts by explicit length, so the view need not end in a zero byte.
QString QtText(std::string_view utf8) {
  return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

}  // namespace

void SeamQuestions::Show(std::string_view text, std::string_view caption, MessageIcon icon) {
  // The seam is fetched anew on each call, so the box goes to whichever seam the function yields
  // at call time.
  seam_().Show(owner_, QtText(text), QtText(caption), icon);
}

MessageAnswer SeamQuestions::Ask(std::string_view text, std::string_view caption,
                                 AnswerChoice choice) {
  return seam_().Ask(owner_, QtText(text), QtText(caption), choice);
}
