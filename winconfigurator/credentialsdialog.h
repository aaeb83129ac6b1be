#pragma once

#include <windows.h>

#include <string>

#include "winconfigurator/modaldialog.h"

// The dialog that gives a server the login and password of anonymous access: two
// fields, a box that shows the password, OK and Отмена. Escape leaves it open, as in the
// Qt window; the close button cancels.
class CredentialsDialog : public ModalDialog {
 public:
  CredentialsDialog(std::wstring caption, std::wstring login, std::wstring password)
      : caption_(std::move(caption)), login_(std::move(login)), password_(std::move(password)) {}

  const std::wstring& caption() const { return caption_; }
  // What the fields hold: at first what was given, after an accepted run what was typed.
  const std::wstring& login() const { return login_; }
  const std::wstring& password() const { return password_; }
  // Types into the fields, as the administrator would.
  void Type(std::wstring login, std::wstring password) {
    login_ = std::move(login);
    password_ = std::move(password);
  }

  Outcome Run(HWND owner) override;

 private:
  bool OnMessage(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

  std::wstring caption_;
  std::wstring login_;
  std::wstring password_;
};
