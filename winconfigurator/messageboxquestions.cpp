/*
 * Shows messages and asks questions through Win32 message boxes and, for choices other than
 * yes/no, a task dialog. Texts arrive as UTF-8 and are widened before each call, and every box is
 * owned by owner_. Ask turns each system result into a MessageAnswer; Cancel, Escape or closing a
 * box gives the cautious answer.
 */
#include "winconfigurator/messageboxquestions.h"

#include <commctrl.h>

#include <string>

#include "winconfigurator/widetext.h"

namespace {

// Gives the MB_ICON style ORed into Show's flags, or 0 (no icon) for a value outside the four
// cases.
UINT IconStyle(MessageIcon icon) {
  switch (icon) {
    case MessageIcon::kError:
      return MB_ICONERROR;
    case MessageIcon::kWarning:
      return MB_ICONWARNING;
    case MessageIcon::kInformation:
      return MB_ICONINFORMATION;
    case MessageIcon::kQuestion:
      return MB_ICONQUESTION;
  }
  return 0;
}

// Custom button ids of the task dialog; Отмена is IDCANCEL.
constexpr int kFirstChoiceId = 1000;
// The ids reported back as pressed; the first maps to kYes, the second to kNo.
constexpr int kSecondChoiceId = 1001;

using TaskDialogIndirectFunction = HRESULT(WINAPI*)(const TASKDIALOGCONFIG*, int*, int*, BOOL*);

// TaskDialogIndirect lives in version 6 of the common controls only, which the
// program's manifest asks for; looked up so that the program still starts without it.
TaskDialogIndirectFunction FindTaskDialog() {
  // GetModuleHandleW loads nothing, so this finds comctl32 only when the process already has it
  // loaded; otherwise Ask falls back to a plain box.
  HMODULE controls = GetModuleHandleW(L"comctl32.dll");
  if (controls == nullptr) return nullptr;
  return reinterpret_cast<TaskDialogIndirectFunction>(
      reinterpret_cast<void*>(GetProcAddress(controls, "TaskDialogIndirect")));
}

}  // namespace

void MessageBoxQuestions::Show(std::string_view text, std::string_view caption, MessageIcon icon) {
  MessageBoxW(owner_, WideFromUtf8(text).c_str(), WideFromUtf8(caption).c_str(),
              MB_OK | IconStyle(icon));
}

MessageAnswer MessageBoxQuestions::Ask(std::string_view text, std::string_view caption,
                                       AnswerChoice choice) {
  const std::wstring wideText = WideFromUtf8(text);
  const std::wstring wideCaption = WideFromUtf8(caption);
  // Yes/No questions need nothing beyond a message box.
  if (choice == AnswerChoice::kYesNo || choice == AnswerChoice::kYesNoCancel) {
    const UINT buttons = choice == AnswerChoice::kYesNo ? MB_YESNO : MB_YESNOCANCEL;
    switch (MessageBoxW(owner_, wideText.c_str(), wideCaption.c_str(),
                        buttons | MB_ICONQUESTION | MB_DEFBUTTON1)) {
      case IDYES:
        return MessageAnswer::kYes;
      case IDNO:
        return MessageAnswer::kNo;
      default:
        // Closing a Да/Нет box answers Нет.
        return choice == AnswerChoice::kYesNo ? MessageAnswer::kNo : MessageAnswer::kCancel;
    }
  }
  // The other choices: kOverwriteCancel has one custom button, any other choice has two, and
  // buttonCount says how many entries are used.
  TASKDIALOG_BUTTON buttons[2] = {};
  UINT buttonCount = 1;
  if (choice == AnswerChoice::kOverwriteCancel) {
    buttons[0] = {kFirstChoiceId, L"Перезаписать"};
  } else {
    buttons[0] = {kFirstChoiceId, L"Из окна"};
    buttons[1] = {kSecondChoiceId, L"Из файла"};
    buttonCount = 2;
  }
  const TaskDialogIndirectFunction taskDialog = FindTaskDialog();
  // Without a task dialog, the second choice (Из файла) cannot be picked, and Cancel is the
  // default so Enter does not overwrite.
  if (taskDialog == nullptr) {
    // ОК stands for the first choice.
    const int answer = MessageBoxW(owner_, wideText.c_str(), wideCaption.c_str(),
                                   MB_OKCANCEL | MB_ICONQUESTION | MB_DEFBUTTON2);
    return answer == IDOK ? MessageAnswer::kYes : MessageAnswer::kCancel;
  }
  TASKDIALOGCONFIG config{};
  config.cbSize = sizeof config;
  config.hwndParent = owner_;
  config.dwFlags = TDF_ALLOW_DIALOG_CANCELLATION;
  config.dwCommonButtons = TDCBF_CANCEL_BUTTON;
  config.pszWindowTitle = wideCaption.c_str();
  config.pszMainIcon = TD_WARNING_ICON;
  config.pszContent = wideText.c_str();
  config.cButtons = buttonCount;
  config.pButtons = buttons;
  // Enter picks Отмена unless the administrator chooses a button.
  config.nDefaultButton = IDCANCEL;
  int pressed = IDCANCEL;
  // A failed call counts as Отмена, as do Escape and closing, which TDF_ALLOW_DIALOG_CANCELLATION
  // permits.
  if (FAILED(taskDialog(&config, &pressed, nullptr, nullptr))) return MessageAnswer::kCancel;
  if (pressed == kFirstChoiceId) return MessageAnswer::kYes;
  if (pressed == kSecondChoiceId) return MessageAnswer::kNo;
  return MessageAnswer::kCancel;
}
