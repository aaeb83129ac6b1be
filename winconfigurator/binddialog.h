#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

#include "winconfigurator/modaldialog.h"

// A server of the camera tree with its cameras, as the bind dialog offers them.
struct BindChoice {
  std::wstring server;
  std::vector<std::wstring> cameras;
};

// The dialog that binds an applet to a camera without a drag: a list of the servers and,
// beside it, the cameras of the server chosen. OK is possible once a camera is chosen; a
// double click on a camera accepts it.
class BindDialog : public ModalDialog {
 public:
  // Offers `choices`, with `server`'s `camera` chosen at first when the lists hold them,
  // else the first server.
  BindDialog(std::wstring caption, std::vector<BindChoice> choices, const std::wstring& server,
             const std::wstring& camera);

  const std::wstring& caption() const { return caption_; }
  // Chooses a server and a camera as the administrator would by clicking them; false
  // when the lists hold no such pair.
  bool Choose(const std::wstring& server, const std::wstring& camera);

  // What is chosen: positions in the choices; none until a camera is.
  struct Chosen {
    size_t server;
    size_t camera;
  };
  std::optional<Chosen> chosen() const;

  Outcome Run(HWND owner) override;

 private:
  bool OnMessage(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
  void ShowCameras(HWND dialog);

  std::wstring caption_;
  std::vector<BindChoice> choices_;
  std::optional<size_t> server_;
  std::optional<size_t> camera_;
};
