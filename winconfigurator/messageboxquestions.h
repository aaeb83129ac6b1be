#pragma once

#include <windows.h>

#include "configurator/editorquestions.h"

// The editor's questions and messages as modal message boxes owned by a window.
// Перезаписать/Отмена and Из окна/Из файла/Отмена take a task dialog, whose buttons
// can say so; where the system has none, a message box asks with ОК and Отмена.
class MessageBoxQuestions : public EditorQuestions {
 public:
  explicit MessageBoxQuestions(HWND owner) : owner_(owner) {}

  void SetOwner(HWND owner) { owner_ = owner; }
  void Show(std::string_view text, std::string_view caption, MessageIcon icon) override;
  MessageAnswer Ask(std::string_view text, std::string_view caption, AnswerChoice choice) override;

 private:
  HWND owner_;
};
