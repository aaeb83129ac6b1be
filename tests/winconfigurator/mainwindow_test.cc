// LMConfigurator's Win32 main window, created for real and driven through window
// messages as the system would drive it, on a small site of its own. Questions go to a
// recording, so no test waits on a message box.

#include <deque>
#include <string>
#include <vector>

#include "winconfigurator/settingsmessage.h"
#include "winconfigurator/windowfixture.h"

namespace {

using namespace windowtest;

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

// On a Latin layout Alt and the key under a button's Cyrillic mnemonic press it: Alt+C
// is Alt+С of "&Сохранить", Alt+J Alt+О of "&Отмена", Alt+U Alt+Г of "&Готово".
TEST_F(MainWindowTest, AltAndTheLatinKeyOfAMnemonicPressItsButton) {
  const struct {
    wchar_t key;
    bool saved;
    bool closed;
    size_t questions;  // Отмена asks, answered Отмена
  } cases[] = {
      {L'c', true, false, 0},
      {L'j', false, false, 1},
      {L'u', true, true, 0},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(static_cast<char>(test.key));
    std::ofstream(IniPath(), std::ios::binary) << kStreamIni;
    window_ =
        std::make_unique<MainWindow>((folder_.path() / "www").string(), folder_.path().string());
    questions_ = RecordingQuestions();
    SetUp();
    window_->document().AddServer("203.0.113.5");
    questions_.answers = {MessageAnswer::kCancel};
    const HWND handle = window_->handle();
    SetFocus(Control(kPageTreeId));
    MSG press{GetFocus(), WM_SYSCHAR, test.key, 1 << 29, 0, {}};
    EXPECT_TRUE(window_->PreTranslateMessage(&press));
    Pump();
    EXPECT_EQ(questions_.questions.size(), test.questions);
    EXPECT_EQ(IsWindow(handle) == FALSE, test.closed);
    const std::string ini = testsupport::FileText(IniPath()).value_or("");
    EXPECT_EQ(ini.find("[203.0.113.5]") != std::string::npos, test.saved);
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

namespace {

// The folders the installation's registry names are those the window loads, as the
// program starts it. A machine that holds the key already is left alone.
TEST_F(MainWindowTest, BothTreesLoadFromTheRegistrysFolders) {
  constexpr wchar_t kKey[] = L"software\\Lumetra";
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, kKey, 0, KEY_READ, &key) == ERROR_SUCCESS) {
    RegCloseKey(key);
    GTEST_SKIP() << "HKEY_LOCAL_MACHINE\\software\\Lumetra holds this machine's settings";
  }
  ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, kKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key,
                            nullptr),
            ERROR_SUCCESS);
  for (const auto& [name, folder] : {std::pair{L"http_video_path", folder_.path() / "www"},
                                     {L"http_video_ini_path", folder_.path()}}) {
    const std::wstring value = folder.wstring();
    RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                   static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
  }
  RegCloseKey(key);
  window_ = MainWindowOfSettings(platform::ReadConfiguratorSettings());
  RegDeleteKeyW(HKEY_LOCAL_MACHINE, kKey);
  questions_ = RecordingQuestions();
  SetUp();
  EXPECT_EQ(TreeLines(kCameraTreeId).size(), 5u);
  EXPECT_EQ(TreeLines(kPageTreeId),
            (std::vector<std::wstring>{L"gate.htm[0]", L"  Ворота[1]", L"  Spare[2]"}));
  EXPECT_TRUE(questions_.messages.empty());
}

// Without the registry's folders the window still starts, says that stream.ini cannot be
// read, names the missing values beside it, and closes once the load is done.
TEST(MainWindowSettings, MissingFoldersAreNamedBesideTheUnreadableConfiguration) {
  testsupport::TemporaryFolder folder("kit-winwindow-");
  MainWindow window((folder.path() / "www").string(), (folder.path() / "none").string());
  platform::ConfiguratorSettings settings;
  settings.iniDirectory = (folder.path() / "none").string();
  settings.source = "HKEY_LOCAL_MACHINE\\software\\Lumetra";
  window.SetSettingsNote(MissingSettingsNote(settings));
  ASSERT_TRUE(window.Create(GetModuleHandleW(nullptr)));
  RecordingQuestions questions;
  window.SetQuestions(&questions);
  const HWND handle = window.handle();
  ShowWindow(handle, SW_SHOW);
  MSG posted;
  while (PeekMessageW(&posted, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&posted);
  ASSERT_EQ(questions.messages.size(), 1u);
  const std::string& message = questions.messages[0];
  EXPECT_EQ(message.rfind("Конфигурация недоступна. Не удается прочитать файл ", 0), 0u) << message;
  EXPECT_NE(message.find(": файл или папка не существует.\n\nНе заданы значения http_video_path в "
                         "разделе реестра HKEY_LOCAL_MACHINE\\software\\Lumetra."),
            std::string::npos)
      << message;
  EXPECT_FALSE(IsWindow(handle));
}

}  // namespace
