// LMConfigurator's Win32 main window, created for real and driven through window
// messages as the system would drive it, on a small site of its own. Questions go to a
// recording, so no test waits on a message box.

#include "winconfigurator/mainwindow.h"

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "configurator/appleteditor.h"
#include "support/filetext.h"
#include "support/temporaryfolder.h"
#include "winconfigurator/controlids.h"

namespace {

// "Вход" and "Склад" in Windows-1251, as stream.ini holds them.
const std::string kEntrance = "\xC2\xF5\xEE\xE4";
const std::string kStore = "\xD1\xEA\xEB\xE0\xE4";

const std::string kStreamIni =
    "[127.0.0.1]\r\nLogin=guest\r\nPassword=guest\r\nsender0=" + kEntrance +
    "\r\nsender1=" + kStore + "\r\n[192.0.2.10]\r\nLogin=\r\nPassword=\r\nsender0=Yard\r\n";

// A page with an applet bound to 127.0.0.1's "Вход" and one bound to nothing; UTF-8.
const std::string kGatePage =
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
    if (!IsDialogMessageW(window_->handle(), &message)) {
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

TEST_F(MainWindowTest, BothTreesShowTheSiteWithItsPictures) {
  // Pictures: a server with an account 0, without 2, a camera 1; a page 0, an applet
  // bound 1, unbound 2.
  EXPECT_EQ(TreeLines(kCameraTreeId),
            (std::vector<std::wstring>{L"127.0.0.1[0]", L"  Вход[1]", L"  Склад[1]",
                                       L"192.0.2.10[2]", L"  Yard[1]"}));
  EXPECT_EQ(TreeLines(kPageTreeId),
            (std::vector<std::wstring>{L"gate.htm[0]", L"  Ворота[1]", L"  Spare[2]"}));
  EXPECT_EQ(SendMessageW(Control(kCameraTreeId), TVM_GETCOUNT, 0, 0), 5);
  EXPECT_TRUE(questions_.messages.empty());
  // Nothing is changed yet: Сохранить waits for a change.
  EXPECT_FALSE(IsWindowEnabled(Control(kSaveButtonId)));
}

TEST_F(MainWindowTest, TheFilterKeepsMatchingNodesAndTheirParents) {
  SetWindowTextW(Control(kCameraFilterId), L"склад");
  EXPECT_EQ(TreeLines(kCameraTreeId), (std::vector<std::wstring>{L"127.0.0.1[0]", L"  Склад[1]"}));
  SetWindowTextW(Control(kCameraFilterId), L"192.0");
  EXPECT_EQ(TreeLines(kCameraTreeId), (std::vector<std::wstring>{L"192.0.2.10[2]", L"  Yard[1]"}));
  SetWindowTextW(Control(kCameraFilterId), L"");
  EXPECT_EQ(TreeLines(kCameraTreeId).size(), 5u);
}

TEST_F(MainWindowTest, SelectingANodeShowsItsProperties) {
  const std::wstring pagePath = (folder_.path() / "www" / "gate.htm").wstring();
  const struct {
    int tree;
    const wchar_t* node;
    std::vector<std::wstring> rows;
  } cases[] = {
      {kPageTreeId,
       L"Ворота",
       {L"Адрес сервера = 127.0.0.1", L"Передатчик = Вход", L"Отображать статистику = Да",
        L"Полноэкранный режим = Нет", L"Анонимный доступ = Нет", L"Ширина окна = 352",
        L"Высота окна = 288"}},
      {kPageTreeId, L"gate.htm", {L"Путь расположения = " + pagePath}},
      {kCameraTreeId, L"Вход", {L"Привязано апплетов = 1", L"gate.htm = Ворота"}},
      {kCameraTreeId, L"127.0.0.1", {L"Привязано апплетов = 1", L"gate.htm = Ворота (Вход)"}},
      {kCameraTreeId, L"Yard", {L"Привязано апплетов = 0"}},
  };
  for (size_t index = 0; index < std::size(cases); ++index) {
    const auto& test = cases[index];
    SCOPED_TRACE(testing::Message() << "case " << index);
    // Another node first, so that the selection changes.
    SendMessageW(Control(test.tree), TVM_SELECTITEM, TVGN_CARET, 0);
    HTREEITEM node = FindItem(test.tree, test.node);
    ASSERT_NE(node, nullptr);
    SendMessageW(Control(test.tree), TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(node));
    EXPECT_EQ(TableRows(), test.rows);
  }
}

TEST_F(MainWindowTest, TabGoesFromTheTreesToTheTableToTheButtons) {
  // Сохранить is disabled until there is a change, and Tab passes it by.
  const struct {
    bool changed;
    std::vector<int> order;
  } cases[] = {
      {false,
       {kPageFilterId, kPageTreeId, kPropertyTableId, kDoneButtonId, kCancelButtonId,
        kAboutButtonId, kCameraFilterId, kCameraTreeId}},
      {true,
       {kPageFilterId, kPageTreeId, kPropertyTableId, kDoneButtonId, kSaveButtonId, kCancelButtonId,
        kAboutButtonId, kCameraFilterId, kCameraTreeId}},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.changed ? "changed" : "unchanged");
    if (test.changed) window_->document().AddServer("203.0.113.5");
    SetFocus(Control(kCameraTreeId));
    ASSERT_EQ(GetFocus(), Control(kCameraTreeId));
    std::vector<int> visited;
    for (size_t step = 0; step < test.order.size(); ++step) {
      PressKey(VK_TAB);
      visited.push_back(GetDlgCtrlID(GetFocus()));
    }
    EXPECT_EQ(visited, test.order);
  }
}

TEST_F(MainWindowTest, ClosingWithUnsavedChangesAsksFirst) {
  enum class Way { kCloseBox, kEscape, kCancelButton };
  const struct {
    const char* name;
    Way way;
    bool changed;
    std::deque<MessageAnswer> answers;
    bool closed;
    bool saved;
  } cases[] = {
      {"nothing changed", Way::kCloseBox, false, {}, true, false},
      {"cancelled", Way::kCloseBox, true, {MessageAnswer::kCancel}, false, false},
      {"not saved", Way::kEscape, true, {MessageAnswer::kNo}, true, false},
      {"saved", Way::kCancelButton, true, {MessageAnswer::kYes}, true, true},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.name);
    // Each case on a window of its own, over the same files.
    std::ofstream(IniPath(), std::ios::binary) << kStreamIni;
    window_ =
        std::make_unique<MainWindow>((folder_.path() / "www").string(), folder_.path().string());
    questions_ = RecordingQuestions();
    SetUp();
    if (test.changed) window_->document().AddServer("203.0.113.5");
    questions_.answers = test.answers;
    const HWND handle = window_->handle();
    switch (test.way) {
      case Way::kCloseBox:
        SendMessageW(handle, WM_CLOSE, 0, 0);
        break;
      case Way::kEscape:
        SetFocus(Control(kPageTreeId));
        PressKey(VK_ESCAPE);
        break;
      case Way::kCancelButton:
        SendMessageW(Control(kCancelButtonId), BM_CLICK, 0, 0);
        break;
    }
    Pump();
    if (test.changed) {
      ASSERT_EQ(questions_.questions.size(), 1u);
      EXPECT_EQ(questions_.questions[0].text, "Сохранить изменения?");
      EXPECT_EQ(questions_.questions[0].caption, kProgramCaption);
      EXPECT_EQ(questions_.questions[0].choice, AnswerChoice::kYesNoCancel);
    } else {
      EXPECT_TRUE(questions_.questions.empty());
    }
    EXPECT_EQ(IsWindow(handle) == FALSE, test.closed);
    const std::string ini = testsupport::FileText(IniPath()).value_or("");
    EXPECT_EQ(ini.find("[203.0.113.5]") != std::string::npos, test.saved) << ini;
  }
}

TEST_F(MainWindowTest, SaveWritesTheChangesAndKeepsTheWindowOpen) {
  window_->document().AddServer("203.0.113.5");
  ASSERT_TRUE(IsWindowEnabled(Control(kSaveButtonId)));
  SendMessageW(Control(kSaveButtonId), BM_CLICK, 0, 0);
  Pump();
  EXPECT_NE(testsupport::FileText(IniPath()).value_or("").find("[203.0.113.5]"), std::string::npos);
  EXPECT_FALSE(IsWindowEnabled(Control(kSaveButtonId)));
  EXPECT_TRUE(IsWindow(window_->handle()));
  EXPECT_TRUE(questions_.messages.empty());
}

}  // namespace
