// LMConfigurator's About window, opened from the main window's button as the
// administrator opens it, and closed with Escape.

#include "winconfigurator/aboutwindow.h"

#include <string>

#include "winconfigurator/windowfixture.h"

namespace {

using namespace windowtest;

// What the About window was when it was activated, seen from a hook of the thread's
// window events; the hook presses Escape in it then, as the administrator would.
struct AboutSeen {
  HWND window = nullptr;
  std::wstring caption;
  bool ownerEnabled = true;
  HWND owner = nullptr;
  bool closedByEscape = true;
};

AboutSeen* seen = nullptr;
HHOOK hook = nullptr;

// Closes a window that Escape left open, after a generous while, so that the test ends.
void CALLBACK CloseWhatEscapeLeft(HWND, UINT, UINT_PTR timer, DWORD) {
  KillTimer(nullptr, timer);
  if (seen == nullptr || !IsWindow(seen->window)) return;
  seen->closedByEscape = false;
  SendMessageW(seen->window, WM_CLOSE, 0, 0);
}

LRESULT CALLBACK WatchActivation(int code, WPARAM wParam, LPARAM lParam) {
  if (code == HCBT_ACTIVATE && seen != nullptr && seen->window == nullptr) {
    const HWND window = reinterpret_cast<HWND>(wParam);
    wchar_t name[64] = {};
    GetClassNameW(window, name, 64);
    if (std::wstring(name) == AboutWindow::kClassName) {
      seen->window = window;
      wchar_t caption[64] = {};
      GetWindowTextW(window, caption, 64);
      seen->caption = caption;
      seen->owner = GetWindow(window, GW_OWNER);
      seen->ownerEnabled = IsWindowEnabled(seen->owner) != FALSE;
      PostMessageW(window, WM_KEYDOWN, VK_ESCAPE, 0);
      SetTimer(nullptr, 0, 10000, CloseWhatEscapeLeft);
    }
  }
  return CallNextHookEx(hook, code, wParam, lParam);
}

TEST_F(MainWindowTest, TheAboutWindowOpensModalAndEscapeClosesIt) {
  AboutSeen about;
  seen = &about;
  hook = SetWindowsHookExW(WH_CBT, WatchActivation, nullptr, GetCurrentThreadId());
  ASSERT_NE(hook, nullptr);
  // The click returns once the window is closed.
  SendMessageW(window_->handle(), WM_COMMAND, MAKEWPARAM(kAboutButtonId, BN_CLICKED),
               reinterpret_cast<LPARAM>(Control(kAboutButtonId)));
  UnhookWindowsHookEx(hook);
  ASSERT_NE(about.window, nullptr) << "no About window was shown";
  EXPECT_EQ(about.caption, L"О программе");
  EXPECT_EQ(about.owner, window_->handle());
  EXPECT_FALSE(about.ownerEnabled);
  EXPECT_TRUE(about.closedByEscape);
  EXPECT_FALSE(IsWindow(about.window));
  // The main window takes input again, and Escape closed nothing of it.
  EXPECT_TRUE(IsWindow(window_->handle()));
  EXPECT_TRUE(IsWindowEnabled(window_->handle()));
  seen = nullptr;
}

}  // namespace
