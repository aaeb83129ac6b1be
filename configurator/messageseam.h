#pragma once

#include <QString>

class QWidget;

enum class MessageIcon { kError, kWarning, kInformation, kQuestion };

// The answers to a question, and which of them it offers: Да and Нет, or Отмена too; or
// Перезаписать (answered kYes) and Отмена, Отмена being the default; or, for values
// changed both in the window and in a file, Из окна (kYes), Из файла (kNo) and Отмена,
// Отмена being the default.
enum class MessageAnswer { kYes, kNo, kCancel };
enum class AnswerChoice { kYesNo, kYesNoCancel, kOverwriteCancel, kWindowFileCancel };

// Where the configurator's message boxes go. The window shows every message through
// one seam, so that tests can record what would have been shown instead of blocking
// on a modal box.
class MessageSeam {
 public:
  virtual ~MessageSeam() = default;
  // Shows `text` under `caption` with `icon`, owned by `owner`; returns when it is closed.
  virtual void Show(QWidget* owner, const QString& text, const QString& caption,
                    MessageIcon icon) = 0;
  // Asks `text` under `caption`, Да being the default; closing the box answers Нет, or
  // Отмена where it is offered. Перезаписать or Отмена is asked with Отмена the default.
  virtual MessageAnswer Ask(QWidget* owner, const QString& text, const QString& caption,
                            AnswerChoice choice) = 0;
};

// The seam of the running program: a modal QMessageBox.
class MessageBoxSeam : public MessageSeam {
 public:
  void Show(QWidget* owner, const QString& text, const QString& caption, MessageIcon icon) override;
  MessageAnswer Ask(QWidget* owner, const QString& text, const QString& caption,
                    AnswerChoice choice) override;
};
