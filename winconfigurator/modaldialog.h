#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

// A dialog the window opens modally over itself. The dialog holds what it shows and
// what was typed or chosen as plain values, so that a test can answer it without a
// modal loop (see DialogRunner).
class ModalDialog {
 public:
  enum class Outcome { kAccepted, kCancelled };

  virtual ~ModalDialog() = default;
  // Shows the dialog over `owner` until it is closed; kAccepted keeps what was typed.
  virtual Outcome Run(HWND owner) = 0;
};

// How the window runs its dialogs: ModalDialog::Run by default; a test answers them.
using DialogRunner = std::function<ModalDialog::Outcome(ModalDialog& dialog, HWND owner)>;

// A dialog's layout in dialog units, built in memory, for DialogBoxIndirectParamW: the
// caption, the system's dialog font, and the controls in the order Tab visits them.
class DialogTemplate {
 public:
  DialogTemplate(const std::wstring& caption, short width, short height);

  // The predefined classes of dialog controls.
  enum ControlClass : WORD { kButton = 0x80, kEdit = 0x81, kStatic = 0x82, kListBox = 0x83 };
  void AddControl(ControlClass controlClass, const std::wstring& text, DWORD style, short left,
                  short top, short width, short height, int id);

  const DLGTEMPLATE* data() const { return reinterpret_cast<const DLGTEMPLATE*>(words_.data()); }

 private:
  void Add(DWORD value);
  void Add(const std::wstring& text);
  void AlignToDword();

  std::vector<WORD> words_;
};

// Runs `dialogTemplate` modally over `owner`; `procedure` takes the dialog's messages,
// returning whether it handled one. The result is the value EndDialog was given.
INT_PTR RunDialogTemplate(
    HWND owner, const DialogTemplate& dialogTemplate,
    std::function<bool(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)> procedure);
