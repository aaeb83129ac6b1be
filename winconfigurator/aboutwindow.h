#pragma once

#include <windows.h>

#include <string>

#include "winconfigurator/controls/button.h"
#include "winconfigurator/picture.h"

// The About window: the program's name, version and maker over the About picture, the
// maker's site as a link, and OK. Modal to its owner; Escape, Enter and OK close it.
class AboutWindow {
 public:
  AboutWindow() = default;
  ~AboutWindow();
  AboutWindow(const AboutWindow&) = delete;
  AboutWindow& operator=(const AboutWindow&) = delete;

  // Shows the window over `owner`, which is disabled meanwhile, and returns once it is
  // closed.
  void Run(HWND owner);

  // The window's class, for finding it among the thread's windows.
  static constexpr wchar_t kClassName[] = L"LumetraConfiguratorAbout";

 private:
  static LRESULT CALLBACK WindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);

  bool Create(HWND owner);
  bool OnCreate();
  void OnPaint();
  bool OnSetCursor();
  void OnLeftButtonUp(POINT point);
  void OnCommand(int id);
  void Close();

  // A length at 96 dots per inch at the window's DPI.
  int Scaled(int length) const;
  // Where the site's address is drawn, in client pixels: only its text is a link.
  RECT LinkBounds() const;

  HWND window_ = nullptr;
  HWND owner_ = nullptr;
  UINT dpi_ = 96;
  HFONT font_ = nullptr;
  HFONT linkFont_ = nullptr;
  Picture background_;
  wincontrols::Button okButton_;
  std::wstring linkText_;
};
