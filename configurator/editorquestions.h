#pragma once

#include <string_view>

// How the editor shared by the configurator's windows asks the administrator and tells
// them what it refused: through this interface, which each window implements with its
// own message boxes (and a test with a recording of them). Texts are UTF-8.

enum class MessageIcon { kError, kWarning, kInformation, kQuestion };

// The answers to a question, and which of them it offers: Да and Нет, or Отмена too; or
// Перезаписать (answered kYes) and Отмена, Отмена being the default; or, for values
// changed both in the window and in a file, Из окна (kYes), Из файла (kNo) and Отмена,
// Отмена being the default.
enum class MessageAnswer { kYes, kNo, kCancel };
enum class AnswerChoice { kYesNo, kYesNoCancel, kOverwriteCancel, kWindowFileCancel };

class EditorQuestions {
 public:
  virtual ~EditorQuestions() = default;
  // Shows `text` under `caption` with `icon`; returns when it is closed.
  virtual void Show(std::string_view text, std::string_view caption, MessageIcon icon) = 0;
  // Asks `text` under `caption`, Да being the default; closing the box answers Нет, or
  // Отмена where it is offered.
  virtual MessageAnswer Ask(std::string_view text, std::string_view caption,
                            AnswerChoice choice) = 0;
};
