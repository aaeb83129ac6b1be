#pragma once

// The fixture of the Win32 main window's tests: a small site of its own in a temporary
// folder, the real window created over it and shown, questions answered by a recording,
// and readers of its controls through their window messages.

#include <windows.h>
// The common controls need the types of windows.h first.
#include <commctrl.h>
#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "configurator/appleteditor.h"
#include "support/filetext.h"
#include "support/temporaryfolder.h"
#include "winconfigurator/controlids.h"
#include "winconfigurator/mainwindow.h"

namespace windowtest {

// "Вход" and "Склад" in Windows-1251, as stream.ini holds them.
inline const std::string kEntrance = "\xC2\xF5\xEE\xE4";
inline const std::string kStore = "\xD1\xEA\xEB\xE0\xE4";

inline const std::string kStreamIni =
    "[127.0.0.1]\r\nLogin=guest\r\nPassword=guest\r\nsender0=" + kEntrance +
    "\r\nsender1=" + kStore + "\r\n[192.0.2.10]\r\nLogin=\r\nPassword=\r\nsender0=Yard\r\n";

// A page with an applet bound to 127.0.0.1's "Вход" and one bound to nothing; UTF-8.
inline const std::string kGatePage =
    "<html><body>"
    "<applet atype=\"zorivex\" name=\"Ворота\" width=\"352\" height=\"288\">"
    "<param name=\"server\" value=\"127.0.0.1\"><param name=\"sender\" value=\"Вход\">"
    "<param name=\"statistic\" value=\"true\"></applet>"
    "<applet atype=\"zorivex\" name=\"Spare\" width=\"176\" height=\"144\">"
    "<param name=\"server\" value=\"\"><param name=\"sender\" value=\"\"></applet>"
    "</body></html>";

struct Question {
  std::string text;
  std::string caption;
  AnswerChoice choice;
};

// Records every question and message; questions take the queued answers, Да when none
// is left.
class RecordingQuestions : public EditorQuestions {
 public:
  void Show(std::string_view text, std::string_view, MessageIcon) override {
    messages.emplace_back(text);
  }
  MessageAnswer Ask(std::string_view text, std::string_view caption, AnswerChoice choice) override {
    questions.push_back({std::string(text), std::string(caption), choice});
    if (answers.empty()) return MessageAnswer::kYes;
    const MessageAnswer answer = answers.front();
    answers.pop_front();
    return answer;
  }

  std::vector<std::string> messages;
  std::vector<Question> questions;
  std::deque<MessageAnswer> answers;
};

class MainWindowTest : public ::testing::Test {
 protected:
  MainWindowTest() {
    std::filesystem::create_directories(folder_.path() / "ini");
    std::filesystem::create_directories(folder_.path() / "www");
    std::ofstream(IniPath(), std::ios::binary) << kStreamIni;
    std::ofstream(folder_.path() / "www" / "gate.htm", std::ios::binary) << kGatePage;
    window_ =
        std::make_unique<MainWindow>((folder_.path() / "www").string(), folder_.path().string());
  }

  void SetUp() override {
    ASSERT_TRUE(window_->Create(GetModuleHandleW(nullptr)));
    window_->SetQuestions(&questions_);
    // Showing the window loads the document.
    ShowWindow(window_->handle(), SW_SHOW);
    Pump();
  }

  // Handles what the window posted to itself.
  static void Pump() {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
  }

  HWND Control(int id) const { return GetDlgItem(window_->handle(), id); }
  std::string IniPath() const { return (folder_.path() / "ini" / "stream.ini").string(); }

  // The nodes of a tree in order, one line each: "caption[image]", a child indented.
  std::vector<std::wstring> TreeLines(int id) const {
    const HWND tree = Control(id);
    std::vector<std::wstring> lines;
    for (auto root = NextItem(tree, nullptr, TVGN_ROOT); root != nullptr;
         root = NextItem(tree, root, TVGN_NEXT)) {
      lines.push_back(ItemLine(tree, root));
      for (auto child = NextItem(tree, root, TVGN_CHILD); child != nullptr;
           child = NextItem(tree, child, TVGN_NEXT)) {
        lines.push_back(L"  " + ItemLine(tree, child));
      }
    }
    return lines;
  }

  // The node of tree `id` with `caption`, root or child.
  HTREEITEM FindItem(int id, const std::wstring& caption) const {
    const HWND tree = Control(id);
    for (auto root = NextItem(tree, nullptr, TVGN_ROOT); root != nullptr;
         root = NextItem(tree, root, TVGN_NEXT)) {
      if (ItemText(tree, root) == caption) return root;
      for (auto child = NextItem(tree, root, TVGN_CHILD); child != nullptr;
           child = NextItem(tree, child, TVGN_NEXT)) {
        if (ItemText(tree, child) == caption) return child;
      }
    }
    return nullptr;
  }

  // The property table's rows: "key = value".
  std::vector<std::wstring> TableRows() const {
    const HWND table = Control(kPropertyTableId);
    std::vector<std::wstring> rows;
    const int count = static_cast<int>(SendMessageW(table, LVM_GETITEMCOUNT, 0, 0));
    for (int row = 0; row < count; ++row)
      rows.push_back(Cell(table, row, 0) + L" = " + Cell(table, row, 1));
    return rows;
  }

  // Presses `key` in the control with the focus, as the message loop hands it over.
  void PressKey(WPARAM key) {
    MSG message{GetFocus(), WM_KEYDOWN, key, 0, 0, {}};
    if (!window_->PreTranslateMessage(&message)) {
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
    Pump();
  }

  static HTREEITEM NextItem(HWND tree, HTREEITEM item, UINT relation) {
    return reinterpret_cast<HTREEITEM>(
        SendMessageW(tree, TVM_GETNEXTITEM, relation, reinterpret_cast<LPARAM>(item)));
  }
  static std::wstring ItemText(HWND tree, HTREEITEM item) {
    wchar_t text[256] = {};
    TVITEMW node{};
    node.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_HANDLE;
    node.hItem = item;
    node.pszText = text;
    node.cchTextMax = 256;
    SendMessageW(tree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&node));
    return text;
  }
  static std::wstring ItemLine(HWND tree, HTREEITEM item) {
    TVITEMW node{};
    node.mask = TVIF_IMAGE | TVIF_HANDLE;
    node.hItem = item;
    SendMessageW(tree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&node));
    return ItemText(tree, item) + L"[" + std::to_wstring(node.iImage) + L"]";
  }
  static std::wstring Cell(HWND table, int row, int column) {
    wchar_t text[512] = {};
    LVITEMW cell{};
    cell.iSubItem = column;
    cell.pszText = text;
    cell.cchTextMax = 512;
    SendMessageW(table, LVM_GETITEMTEXTW, row, reinterpret_cast<LPARAM>(&cell));
    return text;
  }

  testsupport::TemporaryFolder folder_{"kit-winwindow-"};
  RecordingQuestions questions_;
  std::unique_ptr<MainWindow> window_;
};

// The window's property table driven as the administrator drives it, and what it left.
class EditingWindowTest : public MainWindowTest {
 protected:
  // The rows of an applet in the property table.
  static constexpr int kStatisticRow = 2;
  static constexpr int kFullScreenRow = 3;
  static constexpr int kAnonymousRow = 4;
  static constexpr int kWidthRow = 5;

  // Selects the node with `caption` in tree `id`, as a click would.
  void SelectNode(int id, const std::wstring& caption) {
    HTREEITEM node = FindItem(id, caption);
    ASSERT_NE(node, nullptr) << "no node";
    SendMessageW(Control(id), TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(node));
    Pump();
  }
  std::wstring SelectedNode(int id) const {
    const HWND tree = Control(id);
    return ItemText(tree, NextItem(tree, nullptr, TVGN_CARET));
  }

  // Gives the property table the focus at `row`.
  void FocusRow(int row) {
    const HWND table = Control(kPropertyTableId);
    SetFocus(table);
    LVITEMW state{};
    state.stateMask = state.state = LVIS_SELECTED | LVIS_FOCUSED;
    SendMessageW(table, LVM_SETITEMSTATE, row, reinterpret_cast<LPARAM>(&state));
    Pump();
  }
  int SelectedRow() const {
    return static_cast<int>(
        SendMessageW(Control(kPropertyTableId), LVM_GETNEXTITEM, -1, LVNI_SELECTED));
  }
  std::wstring Value(int row) const { return Cell(Control(kPropertyTableId), row, 1); }

  // The editor open over a cell: the control with the focus inside the table, or nullptr.
  HWND OpenEditor() const {
    const HWND focus = GetFocus();
    return focus != nullptr && GetParent(focus) == Control(kPropertyTableId) ? focus : nullptr;
  }
  static std::wstring ClassOf(HWND window) {
    wchar_t name[64] = {};
    GetClassNameW(window, name, 64);
    return name;
  }

  // Types `character` in the control with the focus, as a key's translation reaches it.
  void TypeCharacter(wchar_t character) {
    SendMessageW(GetFocus(), WM_CHAR, character, 0);
    Pump();
  }

  // Opens `row`'s editor with F2, replaces its text with `text` and presses Enter.
  void TypeValue(int row, const std::wstring& text) {
    FocusRow(row);
    PressKey(VK_F2);
    const HWND editor = OpenEditor();
    ASSERT_NE(editor, nullptr) << "F2 opened no editor";
    SetWindowTextW(editor, text.c_str());
    PressKey(VK_RETURN);
  }

  const TNodeApplet& Applet(size_t page, size_t applet) {
    return window_->document().applet({page, applet}).applet;
  }

  // Handles the window's messages until `done` holds or a generous deadline passes.
  template <typename Condition>
  static bool PumpUntil(Condition done) {
    const ULONGLONG deadline = GetTickCount64() + 20000;
    while (!done()) {
      if (GetTickCount64() > deadline) return false;
      MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
      Pump();
    }
    return true;
  }
};

}  // namespace windowtest
