/*
 * Shows the About window with plain Win32 calls. Run disables the owner, creates the window
 * through Create, and pumps its own message loop until window_ is cleared. WindowProcedure ties
 * the HWND to the object on WM_NCCREATE and clears it on WM_NCDESTROY, which ends that loop;
 * HandleMessage passes each message to one handler. OnCreate loads the picture, makes the bold and
 * underlined fonts and places OK, then OnPaint draws picture and texts. Painting, the cursor and
 * clicks all share LinkBounds, so the hand and the click match the drawn address, and every size
 * is given at 96 DPI and goes through Scaled.
 */
#include "winconfigurator/aboutwindow.h"

#include <shellapi.h>

#include <string>

#include "configurator/windowtexts.h"
#include "winconfigurator/dpi.h"
#include "winconfigurator/pictures/pictureids.h"
#include "winconfigurator/widetext.h"

namespace {

// Sizes in pixels at 96 dots per inch. The texts lie in a column over the light right
// part of the picture, which fills the window.
constexpr int kClientWidth = 459;
constexpr int kClientHeight = 213;
constexpr int kColumnLeft = 266;
constexpr int kColumnWidth = 184;
// The name's box starts here, but its bottom is this plus two text lines, whatever height the name
// takes.
constexpr int kNameTop = 24;
constexpr int kVersionTop = 96;
constexpr int kLinkTop = 117;
constexpr int kProductTop = 144;
constexpr int kMakerTop = 162;
constexpr int kButtonTop = 182;
constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 23;

// The address as the link shows it: without its scheme.
std::wstring HostOf(std::string_view address) {
  const size_t scheme = address.find("://");
  return WideFromUtf8(scheme == std::string_view::npos ? address : address.substr(scheme + 3));
}

}  // namespace

// The window goes first, so the OK button no longer holds a font when both fonts are deleted.
AboutWindow::~AboutWindow() {
  if (window_ != nullptr) DestroyWindow(window_);
  if (font_ != nullptr) DeleteObject(font_);
  if (linkFont_ != nullptr) DeleteObject(linkFont_);
}

void AboutWindow::Run(HWND owner) {
  // Modal: the owner takes no input until the window is closed.
  if (owner != nullptr) EnableWindow(owner, FALSE);
  if (!Create(owner)) {
    if (owner != nullptr) EnableWindow(owner, TRUE);
    return;
  }
  ShowWindow(window_, SW_SHOW);
  okButton_.Focus();
  MSG message;
  // DestroyWindow, reached through Close, leads to WM_NCDESTROY, which sets window_ to null and so
  // ends this loop.
  while (window_ != nullptr) {
    const BOOL got = GetMessageW(&message, nullptr, 0, 0);
    // GetMessageW gives -1 on error and 0 on WM_QUIT; either way the window closes so the owner is
    // enabled again.
    if (got <= 0) {
      // The quit is the program's: it ends the owner's loop too.
      if (got == 0) PostQuitMessage(static_cast<int>(message.wParam));
      Close();
      break;
    }
    // IsDialogMessageW handles Tab, and turns Enter and Escape into WM_COMMAND IDOK and IDCANCEL,
    // both of which OnCommand takes as a close.
    if (IsDialogMessageW(window_, &message)) continue;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
}

bool AboutWindow::Create(HWND owner) {
  owner_ = owner;
  const HINSTANCE instance = GetModuleHandleW(nullptr);
  if (!wincontrols::RegisterWindowClass(kClassName, WindowProcedure)) return false;
  // Without an owner the layout uses 96 DPI, so Scaled leaves every length as it is.
  dpi_ = owner != nullptr ? WindowDpi(owner) : 96;
  const DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU;
  const DWORD extendedStyle = WS_EX_DLGMODALFRAME;
  RECT frame{0, 0, Scaled(kClientWidth), Scaled(kClientHeight)};
  // Grows the rectangle by the caption and frame, so that the client area, not the whole window,
  // is the scaled 459 by 213.
  AdjustWindowRectEx(&frame, style, FALSE, extendedStyle);
  const int width = frame.right - frame.left;
  const int height = frame.bottom - frame.top;
  // Centred on the owner's monitor, as the Qt window centres it on its screen.
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  // With a null owner, MONITOR_DEFAULTTOPRIMARY picks the primary monitor.
  GetMonitorInfoW(MonitorFromWindow(owner, MONITOR_DEFAULTTOPRIMARY), &monitor);
  const RECT& area = monitor.rcWork;
  const std::wstring caption = WideFromUtf8(kAboutCaption);
  // `this` is the creation parameter that reaches WindowProcedure with WM_NCCREATE. WM_CREATE runs
  // OnCreate inside this call, and a -1 from it makes CreateWindowExW return null.
  return CreateWindowExW(extendedStyle, kClassName, caption.c_str(), style,
                         area.left + (area.right - area.left - width) / 2,
                         area.top + (area.bottom - area.top - height) / 2, width, height, owner,
                         nullptr, instance, this) != nullptr;
}

LRESULT CALLBACK AboutWindow::WindowProcedure(HWND window, UINT message, WPARAM wParam,
                                              LPARAM lParam) {
  auto* self = wincontrols::WindowOwner<AboutWindow>(window, message, lParam);
  // Messages that come before the object is known get default handling.
  if (self == nullptr) return DefWindowProcW(window, message, wParam, lParam);
  if (message == WM_NCCREATE) self->window_ = window;
  // WM_NCDESTROY is the window's last message. Clearing window_ here ends Run's loop and keeps
  // Close and the destructor from destroying the window twice.
  if (message == WM_NCDESTROY) {
    self->window_ = nullptr;
    return DefWindowProcW(window, message, wParam, lParam);
  }
  return self->HandleMessage(message, wParam, lParam);
}

LRESULT AboutWindow::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE:
      // -1 makes CreateWindowExW fail, so Create returns false and Run enables the owner again.
      return OnCreate() ? 0 : -1;
    case WM_PAINT:
      OnPaint();
      return 0;
    case WM_SETCURSOR:
      if (OnSetCursor()) return TRUE;
      break;
    case WM_LBUTTONUP:
      // The casts go through short so that positions left of or above the client area come out
      // negative.
      OnLeftButtonUp({static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))});
      return 0;
    case WM_COMMAND:
      OnCommand(LOWORD(wParam));
      return 0;
    case WM_CLOSE:
      Close();
      return 0;
  }
  return DefWindowProcW(window_, message, wParam, lParam);
}

bool AboutWindow::OnCreate() {
  background_.Load(GetModuleHandleW(nullptr), IDB_ABOUT_BACKGROUND);
  // The window's texts are bold; the link is underlined.
  NONCLIENTMETRICSW metrics{};
  metrics.cbSize = sizeof metrics;
  // lfMessageFont is sized for the screen's DPI; MulDiv rescales its height to the window's DPI,
  // so a height of -12 at 96 becomes -18 at 144.
  SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
  HDC screen = GetDC(nullptr);
  const int systemDpi = GetDeviceCaps(screen, LOGPIXELSY);
  ReleaseDC(nullptr, screen);
  LOGFONTW description = metrics.lfMessageFont;
  description.lfHeight = MulDiv(description.lfHeight, static_cast<int>(dpi_), systemDpi);
  description.lfWeight = FW_BOLD;
  font_ = CreateFontIndirectW(&description);
  description.lfUnderline = TRUE;
  linkFont_ = CreateFontIndirectW(&description);
  linkText_ = HostOf(kMakerAddress);
  if (!okButton_.Create(window_, IDOK, L"OK")) return false;
  // Button::Create makes a plain push button; adding BS_DEFPUSHBUTTON gives OK the default
  // button's frame.
  SetWindowLongPtrW(okButton_.handle(), GWL_STYLE,
                    GetWindowLongPtrW(okButton_.handle(), GWL_STYLE) | BS_DEFPUSHBUTTON);
  okButton_.SetFont(font_);
  // Centres the button in the text column: at 96 DPI, left is 266 + (184 − 75) / 2 = 320.
  const int left = Scaled(kColumnLeft) + (Scaled(kColumnWidth) - Scaled(kButtonWidth)) / 2;
  okButton_.Move({left, Scaled(kButtonTop), left + Scaled(kButtonWidth),
                  Scaled(kButtonTop) + Scaled(kButtonHeight)});
  return true;
}

int AboutWindow::Scaled(int length) const { return ::Scaled(length, dpi_); }

// Measures the address in the link font and centres it in the column, as DT_CENTER would.
// Painting, OnSetCursor and OnLeftButtonUp all use this one rectangle.
RECT AboutWindow::LinkBounds() const {
  HDC context = GetDC(window_);
  HGDIOBJ previous = SelectObject(context, linkFont_);
  SIZE extent{};
  GetTextExtentPoint32W(context, linkText_.c_str(), static_cast<int>(linkText_.size()), &extent);
  SelectObject(context, previous);
  ReleaseDC(window_, context);
  const int left = Scaled(kColumnLeft) + (Scaled(kColumnWidth) - extent.cx) / 2;
  return {left, Scaled(kLinkTop), left + extent.cx, Scaled(kLinkTop) + extent.cy};
}

void AboutWindow::OnPaint() {
  PAINTSTRUCT paint;
  HDC context = BeginPaint(window_, &paint);
  background_.Draw(context, {0, 0, Scaled(kClientWidth + 1), Scaled(kClientHeight + 1)});
  SetBkMode(context, TRANSPARENT);
  HGDIOBJ previous = SelectObject(context, font_);
  const int left = Scaled(kColumnLeft);
  const int right = left + Scaled(kColumnWidth);
  // The name wraps into two lines whose bottom stays put however the words break.
  const std::wstring name = WideFromUtf8(kAboutProgramName);
  TEXTMETRICW metrics{};
  GetTextMetricsW(context, &metrics);
  // The height of two lines in the bold font, e.g. tmHeight 16 with no leading gives 32; each text
  // box below is this tall.
  const int twoLines = 2 * (metrics.tmHeight + metrics.tmExternalLeading);
  RECT measured{left, 0, right, 0};
  // DT_CALCRECT only measures: it sets measured.bottom to the wrapped height and draws nothing.
  DrawTextW(context, name.c_str(), -1, &measured, DT_CENTER | DT_WORDBREAK | DT_CALCRECT);
  const int nameBottom = Scaled(kNameTop) + twoLines;
  // The box ends at nameBottom and is as tall as measured, so a one-line name sits in the place of
  // the second line.
  RECT nameBounds{left, nameBottom - (measured.bottom - measured.top), right, nameBottom};
  DrawTextW(context, name.c_str(), -1, &nameBounds, DT_CENTER | DT_WORDBREAK | DT_NOPREFIX);
  const struct {
    std::wstring text;
    int top;
  } lines[] = {
      {WideFromUtf8(kAboutVersionPrefix) + WideFromUtf8(KIT_VERSION), kVersionTop},
      {WideFromUtf8(kAboutProduct), kProductTop},
      {WideFromUtf8(kAboutMaker), kMakerTop},
  };
  for (const auto& line : lines) {
    // Each line is centred across the column at the top of its two-line box, since DT_VCENTER is
    // not given.
    RECT bounds{left, Scaled(line.top), right, Scaled(line.top) + twoLines};
    DrawTextW(context, line.text.c_str(), -1, &bounds, DT_CENTER | DT_SINGLELINE | DT_NOPREFIX);
  }
  SelectObject(context, linkFont_);
  SetTextColor(context, RGB(0, 0, 255));
  // Drawn left-aligned in LinkBounds' own rectangle, so the painted text is exactly the area that
  // takes clicks.
  RECT link = LinkBounds();
  DrawTextW(context, linkText_.c_str(), -1, &link, DT_LEFT | DT_SINGLELINE | DT_NOPREFIX);
  // The previous font goes back before EndPaint releases the context.
  SelectObject(context, previous);
  EndPaint(window_, &paint);
}

bool AboutWindow::OnSetCursor() {
  // The hand over the address alone.
  POINT point;
  // WM_SETCURSOR carries no position, so it is read from the cursor and turned into client pixels.
  GetCursorPos(&point);
  ScreenToClient(window_, &point);
  const RECT link = LinkBounds();
  if (!PtInRect(&link, point)) return false;
  SetCursor(LoadCursorW(nullptr, IDC_HAND));
  return true;
}

void AboutWindow::OnLeftButtonUp(POINT point) {
  const RECT link = LinkBounds();
  if (!PtInRect(&link, point)) return;
  // The browser may take a while to come up; the wait pointer shows the click was taken.
  SetCursor(LoadCursorW(nullptr, IDC_WAIT));
  const std::wstring address = WideFromUtf8(kMakerAddress);
  // The full address, scheme included, goes to the shell to open.
  ShellExecuteW(window_, L"open", address.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

void AboutWindow::OnCommand(int id) {
  if (id == IDOK || id == IDCANCEL) Close();
}

void AboutWindow::Close() {
  if (window_ == nullptr) return;
  // The owner is enabled before this window goes, so that it takes the activation back.
  if (owner_ != nullptr) EnableWindow(owner_, TRUE);
  DestroyWindow(window_);
}
