/*
 * Builds the bind dialog's template in code and runs it, keeping the choice as positions: server_
 * into choices_ and camera_ into that server's cameras. The constructor and Choose set the
 * starting choice. Run lays out two list boxes with OK and Cancel, and OnMessage fills them and
 * follows the selection, with ShowCameras refilling the camera list whenever the server changes.
 * Run keeps the new choice only when the dialog ends with OK and a camera chosen.
 */
#include "winconfigurator/binddialog.h"

#include <algorithm>
#include <utility>

#include "configurator/paneactions.h"
#include "winconfigurator/widetext.h"

namespace {

// The ids start at 100, clear of IDOK and IDCANCEL, which the two buttons use.
enum : int { kServerLabelId = 100, kCameraLabelId, kServersId, kCamerasId };

// The list's selected row, or none.
std::optional<size_t> SelectedRow(HWND dialog, int id) {
  // LB_GETCURSEL gives LB_ERR when no row is selected.
  const LRESULT row = SendDlgItemMessageW(dialog, id, LB_GETCURSEL, 0, 0);
  if (row == LB_ERR) return std::nullopt;
  return static_cast<size_t>(row);
}

}  // namespace

BindDialog::BindDialog(std::wstring caption, std::vector<BindChoice> choices,
                       const std::wstring& server, const std::wstring& camera)
    : caption_(std::move(caption)), choices_(std::move(choices)) {
  // When the pair is not in the lists, the first server is taken with no camera, so OK stays off
  // until a camera is clicked.
  if (!Choose(server, camera) && !choices_.empty()) server_ = 0;
}

bool BindDialog::Choose(const std::wstring& server, const std::wstring& camera) {
  for (size_t index = 0; index < choices_.size(); ++index) {
    const std::vector<std::wstring>& cameras = choices_[index].cameras;
    const auto found = std::find(cameras.begin(), cameras.end(), camera);
    // Both the server's name and the camera must match; with repeated names the first server that
    // has the camera wins.
    if (choices_[index].server != server || found == cameras.end()) continue;
    server_ = index;
    camera_ = static_cast<size_t>(found - cameras.begin());
    return true;
  }
  return false;
}

std::optional<BindDialog::Chosen> BindDialog::chosen() const {
  if (!server_ || !camera_) return std::nullopt;
  return Chosen{*server_, *camera_};
}

ModalDialog::Outcome BindDialog::Run(HWND owner) {
  DialogTemplate layout(caption_, 280, 200);
  layout.AddControl(DialogTemplate::kStatic, WideFromUtf8(kBindServerLabel), SS_LEFT, 7, 7, 130, 9,
                    kServerLabelId);
  layout.AddControl(DialogTemplate::kListBox, L"",
                    LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | WS_BORDER | WS_VSCROLL | WS_TABSTOP, 7, 18,
                    130, 154, kServersId);
  layout.AddControl(DialogTemplate::kStatic, WideFromUtf8(kBindCameraLabel), SS_LEFT, 143, 7, 130,
                    9, kCameraLabelId);
  layout.AddControl(DialogTemplate::kListBox, L"",
                    LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | WS_BORDER | WS_VSCROLL | WS_TABSTOP, 143,
                    18, 130, 154, kCamerasId);
  layout.AddControl(DialogTemplate::kButton, WideFromUtf8(kOkButton), BS_DEFPUSHBUTTON | WS_TABSTOP,
                    164, 179, 50, 14, IDOK);
  layout.AddControl(DialogTemplate::kButton, WideFromUtf8(kDialogCancelButton),
                    BS_PUSHBUTTON | WS_TABSTOP, 223, 179, 50, 14, IDCANCEL);
  // Kept aside because OnMessage changes server_ and camera_ as the lists are clicked, and a
  // cancel must undo that.
  const std::optional<size_t> server = server_;
  const std::optional<size_t> camera = camera_;
  const INT_PTR result = RunDialogTemplate(
      owner, layout, [this](HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
        return OnMessage(dialog, message, wParam, lParam);
      });
  // chosen() is none without a camera, so an OK with no camera chosen counts as a cancel.
  if (result == IDOK && chosen()) return Outcome::kAccepted;
  // A cancelled dialog leaves the choice it was given.
  server_ = server;
  camera_ = camera;
  return Outcome::kCancelled;
}

bool BindDialog::OnMessage(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  switch (message) {
    case WM_INITDIALOG: {
      for (const BindChoice& choice : choices_) {
        SendDlgItemMessageW(dialog, kServersId, LB_ADDSTRING, 0,
                            reinterpret_cast<LPARAM>(choice.server.c_str()));
      }
      // Saved first because ShowCameras clears camera_ while refilling the list; it is set back
      // once the rows exist.
      const std::optional<size_t> camera = camera_;
      if (server_) SendDlgItemMessageW(dialog, kServersId, LB_SETCURSEL, *server_, 0);
      ShowCameras(dialog);
      if (camera) {
        camera_ = camera;
        SendDlgItemMessageW(dialog, kCamerasId, LB_SETCURSEL, *camera, 0);
      }
      // With no starting camera, OK starts disabled.
      EnableWindow(GetDlgItem(dialog, IDOK), camera_ ? TRUE : FALSE);
      return true;
    }
    case WM_COMMAND:
      switch (LOWORD(wParam)) {
        case kServersId:
          if (HIWORD(wParam) == LBN_SELCHANGE) {
            server_ = SelectedRow(dialog, kServersId);
            ShowCameras(dialog);
          }
          return true;
        case kCamerasId:
          // A double click selects the row too, so camera_ is set before the dialog ends on it.
          if (HIWORD(wParam) == LBN_SELCHANGE || HIWORD(wParam) == LBN_DBLCLK) {
            camera_ = SelectedRow(dialog, kCamerasId);
            EnableWindow(GetDlgItem(dialog, IDOK), camera_ ? TRUE : FALSE);
          }
          if (HIWORD(wParam) == LBN_DBLCLK && camera_) EndDialog(dialog, IDOK);
          return true;
        case IDOK:
          if (chosen()) EndDialog(dialog, IDOK);
          return true;
        case IDCANCEL:
          EndDialog(dialog, IDCANCEL);
          return true;
      }
      // Other commands return false, so the dialog handles them as it would by default.
      return false;
  }
  return false;
}

void BindDialog::ShowCameras(HWND dialog) {
  // Another server's cameras: none of them is chosen yet.
  SendDlgItemMessageW(dialog, kCamerasId, LB_RESETCONTENT, 0, 0);
  camera_.reset();
  EnableWindow(GetDlgItem(dialog, IDOK), FALSE);
  // No server, or a position past the choices, leaves the camera list empty.
  if (!server_ || *server_ >= choices_.size()) return;
  for (const std::wstring& camera : choices_[*server_].cameras) {
    SendDlgItemMessageW(dialog, kCamerasId, LB_ADDSTRING, 0,
                        reinterpret_cast<LPARAM>(camera.c_str()));
  }
}
