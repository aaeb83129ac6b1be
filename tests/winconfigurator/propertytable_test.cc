// The property table of LMConfigurator's Win32 window: which keys open which editor over
// a value, what the document takes of a value typed or chosen, and where the focus goes
// when a value is refused.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "support/filetext.h"
#include "winconfigurator/widetext.h"
#include "winconfigurator/windowfixture.h"

namespace {

using namespace windowtest;

using PropertyTableTest = EditingWindowTest;

TEST_F(PropertyTableTest, AWidthIsTakenOnlyWhenItIsAPositiveInteger) {
  SelectNode(kPageTreeId, L"Ворота");
  const HWND table = Control(kPropertyTableId);
  // In order: the refused ones while the document still has 352.
  const struct {
    std::wstring typed;
    std::string message;  // empty: none
    std::string width;    // the document's, afterwards
  } cases[] = {
      {L"abc", "Ожидается целочисленый параметр", "352"},
      {L"0", "Ширина окна должна быть больше нуля.", "352"},
      {L"-5", "Ширина окна должна быть больше нуля.", "352"},
      {L"400", "", "400"},
      {L"0x20", "", "32"},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(testing::Message() << "typed " << Utf8FromWide(test.typed));
    questions_.messages.clear();
    TypeValue(kWidthRow, test.typed);
    EXPECT_EQ(questions_.messages, test.message.empty() ? std::vector<std::string>{}
                                                        : std::vector<std::string>{test.message});
    // The row keeps what was typed, to be mended there, and has the focus.
    EXPECT_EQ(Value(kWidthRow), test.typed);
    EXPECT_EQ(GetFocus(), table);
    EXPECT_EQ(SelectedRow(), kWidthRow);
    EXPECT_EQ(Applet(0, 0).Width, test.width);
  }
}

TEST_F(PropertyTableTest, EscapeGivesUpTheEditorAndClosesNothing) {
  SelectNode(kPageTreeId, L"Ворота");
  FocusRow(kWidthRow);
  PressKey(VK_F2);
  ASSERT_NE(OpenEditor(), nullptr);
  SetWindowTextW(OpenEditor(), L"999");
  PressKey(VK_ESCAPE);
  ASSERT_TRUE(IsWindow(window_->handle()));
  EXPECT_EQ(OpenEditor(), nullptr);
  EXPECT_EQ(GetFocus(), Control(kPropertyTableId));
  EXPECT_EQ(Value(kWidthRow), L"352");
  EXPECT_EQ(Applet(0, 0).Width, "352");
  EXPECT_TRUE(questions_.questions.empty());
  EXPECT_FALSE(window_->document().HasUnsavedChanges());
}

TEST_F(PropertyTableTest, WhichKeysOpenWhichEditor) {
  SelectNode(kPageTreeId, L"Ворота");
  const struct {
    int row;
    WPARAM key;
    const wchar_t* editorClass;  // nullptr: none opens
  } cases[] = {
      {0, VK_F2, nullptr},  // the server is shown only
      {1, VK_RETURN, nullptr},
      {kFullScreenRow, VK_F2, L"ComboBox"},
      {kFullScreenRow, VK_RETURN, L"ComboBox"},
      {kWidthRow, VK_F2, L"Edit"},
      {kWidthRow, VK_RETURN, L"Edit"},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(testing::Message() << "row " << test.row << " key " << test.key);
    FocusRow(test.row);
    PressKey(test.key);
    const HWND editor = OpenEditor();
    if (test.editorClass == nullptr) {
      EXPECT_EQ(editor, nullptr);
      // Enter on a row without an editor presses the default button no more than before.
      EXPECT_TRUE(IsWindow(window_->handle()));
      continue;
    }
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(ClassOf(editor), test.editorClass);
    PressKey(VK_ESCAPE);
  }
  EXPECT_FALSE(window_->document().HasUnsavedChanges());
}

TEST_F(PropertyTableTest, AKeyTypedOnASizeStartsItsValueAnew) {
  SelectNode(kPageTreeId, L"Ворота");
  FocusRow(kWidthRow);
  TypeCharacter(L'7');
  ASSERT_NE(OpenEditor(), nullptr);
  EXPECT_EQ(ClassOf(OpenEditor()), L"Edit");
  TypeCharacter(L'2');
  PressKey(VK_RETURN);
  EXPECT_EQ(Applet(0, 0).Width, "72");
}

TEST_F(PropertyTableTest, ASwitchChangesOnItsKeysAndOnAChoiceInItsList) {
  SelectNode(kPageTreeId, L"Ворота");
  // Statistic starts at Да, full screen at Нет.
  const struct {
    int row;
    wchar_t typed;  // 0: chosen in the list instead
    const wchar_t* chosen;
    bool statistic;
    bool fullScreen;
  } cases[] = {
      {kStatisticRow, L' ', nullptr, false, false},  // Space: the other value
      {kStatisticRow, L' ', nullptr, true, false},
      {kFullScreenRow, L'y', nullptr, true, true},   // Y or Д: Да
      {kFullScreenRow, L'н', nullptr, true, false},  // N or Н: Нет
      {kFullScreenRow, L'д', nullptr, true, true},
      {kFullScreenRow, L'q', nullptr, true, true},  // another letter changes nothing
      {kStatisticRow, 0, L"Нет", false, true},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(testing::Message() << "row " << test.row << " typed " << int(test.typed));
    FocusRow(test.row);
    if (test.typed != 0) {
      TypeCharacter(test.typed);
    } else {
      PressKey(VK_F2);
      const HWND list = OpenEditor();
      ASSERT_NE(list, nullptr);
      const LRESULT index = SendMessageW(list, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                         reinterpret_cast<LPARAM>(test.chosen));
      SendMessageW(list, CB_SETCURSEL, index, 0);
      PressKey(VK_RETURN);
      EXPECT_EQ(OpenEditor(), nullptr);
    }
    EXPECT_EQ(Applet(0, 0).Statistic, test.statistic);
    EXPECT_EQ(Applet(0, 0).FullScreen, test.fullScreen);
    EXPECT_EQ(Value(kStatisticRow), test.statistic ? L"Да" : L"Нет");
  }
  EXPECT_TRUE(questions_.messages.empty());
}

// Records as RecordingQuestions does and, as a message box does, takes the focus away.
class FocusTakingQuestions : public RecordingQuestions {
 public:
  explicit FocusTakingQuestions(HWND elsewhere) : elsewhere_(elsewhere) {}
  void Show(std::string_view text, std::string_view caption, MessageIcon icon) override {
    RecordingQuestions::Show(text, caption, icon);
    SetFocus(elsewhere_);
  }

 private:
  HWND elsewhere_;
};

TEST_F(PropertyTableTest, AnonymousAccessWithoutAnAccountIsTurnedBackAfterTheMessage) {
  FocusTakingQuestions questions(Control(kDoneButtonId));
  window_->SetQuestions(&questions);
  // Spare bound to 192.0.2.10, which has no login.
  window_->document().Bind({0, 1}, "192.0.2.10", "Yard");
  window_->ShowDocument();
  SelectNode(kPageTreeId, L"Spare");
  FocusRow(kWidthRow);
  FocusRow(kAnonymousRow);
  TypeCharacter(L'д');
  ASSERT_EQ(questions.messages.size(), 1u);
  EXPECT_NE(questions.messages[0].find("логин и пароль"), std::string::npos);
  EXPECT_EQ(Value(kAnonymousRow), L"Нет");
  EXPECT_FALSE(Applet(0, 1).AnonymousAccess);
  // Once the message has closed (the posted focus handled), the row has the focus.
  EXPECT_EQ(SelectedRow(), kAnonymousRow);
  EXPECT_EQ(GetFocus(), Control(kPropertyTableId));
  window_->SetQuestions(&questions_);
}

TEST_F(PropertyTableTest, LeavingARefusedAppletKeepsItSelectedUntilItIsMended) {
  SelectNode(kPageTreeId, L"Ворота");
  TypeValue(kWidthRow, L"abc");
  ASSERT_EQ(questions_.messages.size(), 1u);
  // The page tree asks again, and is refused: it keeps the applet and its typed value.
  SelectNode(kPageTreeId, L"Spare");
  EXPECT_EQ(SelectedNode(kPageTreeId), L"Ворота");
  EXPECT_EQ(questions_.messages.size(), 2u);
  EXPECT_EQ(Value(kWidthRow), L"abc");
  // Mended, it lets go.
  TypeValue(kWidthRow, L"300");
  SelectNode(kPageTreeId, L"Spare");
  EXPECT_EQ(SelectedNode(kPageTreeId), L"Spare");
  EXPECT_EQ(Applet(0, 0).Width, "300");
  EXPECT_EQ(Value(kWidthRow), L"176");
}

TEST_F(PropertyTableTest, SavingTakesTheValueStillBeingTyped) {
  SelectNode(kPageTreeId, L"Ворота");
  FocusRow(kWidthRow);
  PressKey(VK_F2);
  ASSERT_NE(OpenEditor(), nullptr);
  SetWindowTextW(OpenEditor(), L"500");
  // Ctrl+S while the editor is open.
  SendMessageW(window_->handle(), WM_COMMAND, MAKEWPARAM(kSaveButtonId, 1), 0);
  Pump();
  const std::optional<std::string> page =
      testsupport::FileText((folder_.path() / "www" / "gate.htm").string());
  ASSERT_TRUE(page);
  EXPECT_NE(page->find("width=\"500\""), std::string::npos);
  EXPECT_FALSE(window_->document().HasUnsavedChanges());
}

}  // namespace
