/*
 * Builds the credentials dialog in memory and runs it modally. Run lays out an explanation, two
 * labelled fields prefilled from login_ and password_, a box that masks the password and two
 * buttons, all in dialog units, then hands every message to OnMessage. OnMessage copies the fields
 * back only on OK, so a cancelled run leaves login_ and password_ as they were given. Escape
 * arrives as IDCANCEL and is swallowed; the close button and the dialog's own cancel button both
 * end it with kCancelId.
 */
#include "winconfigurator/credentialsdialog.h"

#include "configurator/paneactions.h"
#include "winconfigurator/widetext.h"

namespace {

enum : int {
  // The ids start at 100 and count up one by one. OK keeps IDOK, so Enter on the default button
  // and a click on it reach the same case.
  kExplanationId = 100,
  kLoginLabelId,
  kLoginId,
  kPasswordLabelId,
  kPasswordId,
  kHidePasswordId,
  // Not IDCANCEL, which Escape sends: the key leaves the dialog open.
  kCancelId,
};

// The mask of a hidden password.
constexpr wchar_t kBullet = 0x2022;

// Reads the control's whole text: its length plus one for the terminator, then cut to the count
// actually copied.
std::wstring ControlText(HWND dialog, int id) {
  HWND control = GetDlgItem(dialog, id);
  std::wstring text(static_cast<size_t>(GetWindowTextLengthW(control)) + 1, L'\0');
  text.resize(
      static_cast<size_t>(GetWindowTextW(control, text.data(), static_cast<int>(text.size()))));
  return text;
}

}  // namespace

ModalDialog::Outcome CredentialsDialog::Run(HWND owner) {
  // The dialog is 150 by 124 dialog units, and every control below is placed in the same units.
  DialogTemplate layout(caption_, 150, 124);
  layout.AddControl(DialogTemplate::kStatic, WideFromUtf8(kCredentialsExplanation),
                    SS_CENTER | SS_NOPREFIX, 4, 4, 142, 18, kExplanationId);
  layout.AddControl(DialogTemplate::kStatic, WideFromUtf8(kLoginLabel), SS_LEFT, 10, 28, 130, 9,
                    kLoginLabelId);
  layout.AddControl(DialogTemplate::kEdit, login_, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 10, 38,
                    130, 13, kLoginId);
  layout.AddControl(DialogTemplate::kStatic, WideFromUtf8(kPasswordLabel), SS_LEFT, 10, 56, 130, 9,
                    kPasswordLabelId);
  layout.AddControl(DialogTemplate::kEdit, password_,
                    ES_AUTOHSCROLL | ES_PASSWORD | WS_BORDER | WS_TABSTOP, 10, 66, 130, 13,
                    kPasswordId);
  layout.AddControl(DialogTemplate::kButton, WideFromUtf8(kOkButton), BS_DEFPUSHBUTTON | WS_TABSTOP,
                    10, 104, 55, 14, IDOK);
  layout.AddControl(DialogTemplate::kButton, WideFromUtf8(kDialogCancelButton),
                    BS_PUSHBUTTON | WS_TABSTOP, 85, 104, 55, 14, kCancelId);
  // Added after the buttons, so in tab order the check box comes after OK and cancel.
  layout.AddControl(DialogTemplate::kButton, WideFromUtf8(kHidePasswordBox),
                    BS_AUTOCHECKBOX | WS_TABSTOP, 10, 86, 130, 10, kHidePasswordId);
  const INT_PTR result = RunDialogTemplate(
      owner, layout, [this](HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
        return OnMessage(dialog, message, wParam, lParam);
      });
  // Only IDOK counts as accepted; kCancelId or any other result is a cancel.
  return result == IDOK ? Outcome::kAccepted : Outcome::kCancelled;
}

bool CredentialsDialog::OnMessage(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  switch (message) {
    case WM_INITDIALOG:
      // The dialog opens masked, the login field first.
      CheckDlgButton(dialog, kHidePasswordId, BST_CHECKED);
      SendDlgItemMessageW(dialog, kPasswordId, EM_SETPASSWORDCHAR, kBullet, 0);
      SetFocus(GetDlgItem(dialog, kLoginId));
      // Returning false from WM_INITDIALOG stops the dialog manager from moving the focus to its
      // own first choice.
      return false;  // the focus is set
    case WM_CLOSE:
      // The close button ends the dialog the same way as the cancel button, with kCancelId.
      EndDialog(dialog, kCancelId);
      return true;
    case WM_COMMAND:
      switch (LOWORD(wParam)) {
        case IDOK:
          // The fields are read before EndDialog, while the controls still exist.
          login_ = ControlText(dialog, kLoginId);
          password_ = ControlText(dialog, kPasswordId);
          EndDialog(dialog, IDOK);
          return true;
        case kCancelId:
          EndDialog(dialog, kCancelId);
          return true;
        case IDCANCEL:  // Escape
          // The command is taken as handled and nothing is done, so the dialog stays open.
          return true;
        case kHidePasswordId: {
          const bool hidden = IsDlgButtonChecked(dialog, kHidePasswordId) == BST_CHECKED;
          // A mask character of 0 shows the text plainly. The edit control does not repaint by
          // itself after EM_SETPASSWORDCHAR, hence the InvalidateRect.
          SendDlgItemMessageW(dialog, kPasswordId, EM_SETPASSWORDCHAR, hidden ? kBullet : 0, 0);
          InvalidateRect(GetDlgItem(dialog, kPasswordId), nullptr, TRUE);
          return true;
        }
      }
      return false;
  }
  return false;
}
