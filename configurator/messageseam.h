#pragma once

#include <QString>
#include <functional>

#include "configurator/editorquestions.h"

class QWidget;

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

// The questions of the editor the windows share, asked through the seam that `seam`
// gives at the time, the boxes owned by `owner`.
class SeamQuestions : public EditorQuestions {
 public:
  SeamQuestions(std::function<MessageSeam&()> seam, QWidget* owner)
      : seam_(std::move(seam)), owner_(owner) {}

  void Show(std::string_view text, std::string_view caption, MessageIcon icon) override;
  MessageAnswer Ask(std::string_view text, std::string_view caption, AnswerChoice choice) override;

 private:
  std::function<MessageSeam&()> seam_;
  QWidget* owner_;
};
