// The trees' actions of LMConfigurator's Win32 window: tool buttons, keys, context menus,
// captions edited in place, the dialogs (answered through the window's dialog runner),
// pages added through its page chooser, and a camera dragged onto an applet, driven by
// the window messages the system would send.

#include "winconfigurator/treeactions.h"

#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "configurator/cameraeditor.h"
#include "configurator/paneactions.h"
#include "winconfigurator/binddialog.h"
#include "winconfigurator/credentialsdialog.h"
#include "winconfigurator/widetext.h"
#include "winconfigurator/windowfixture.h"

namespace {

using namespace windowtest;

class TreeActionsTest : public EditingWindowTest {
 protected:
  TreeActions& actions() { return *window_->treeActions(); }

  // Selects the node `caption` of tree `id` and gives the tree the focus.
  HTREEITEM SelectNode(int id, const std::wstring& caption) {
    HTREEITEM item = FindItem(id, caption);
    EXPECT_NE(item, nullptr) << "no node " << testing::PrintToString(caption);
    SetFocus(Control(id));
    SendMessageW(Control(id), TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(item));
    return item;
  }

  // Types `text` into the caption editor open on tree `id` and presses Enter.
  void TypeCaption(int id, const std::wstring& text) {
    HWND editor = reinterpret_cast<HWND>(SendMessageW(Control(id), TVM_GETEDITCONTROL, 0, 0));
    ASSERT_NE(editor, nullptr) << "no caption editor is open";
    SetWindowTextW(editor, text.c_str());
    SendMessageW(Control(id), TVM_ENDEDITLABELNOW, FALSE, 0);
    Pump();
  }

  std::wstring OpenEditorText(int id) const {
    HWND editor = reinterpret_cast<HWND>(SendMessageW(Control(id), TVM_GETEDITCONTROL, 0, 0));
    if (editor == nullptr) return L"<none>";
    wchar_t text[256] = {};
    GetWindowTextW(editor, text, 256);
    return text;
  }

  // The captions of `pane`'s menu for its selected node.
  std::vector<std::wstring> MenuItems(Pane pane) {
    const auto menu = actions().BuildMenu(pane);
    std::vector<std::wstring> items;
    for (int index = 0; index < GetMenuItemCount(menu->handle()); ++index) {
      wchar_t text[256] = {};
      GetMenuStringW(menu->handle(), index, text, 256, MF_BYPOSITION);
      items.push_back(text);
    }
    return items;
  }

  // Presses `key` with Ctrl held, as the thread's key state tells it.
  void PressControlKey(WPARAM key) {
    BYTE state[256];
    GetKeyboardState(state);
    const BYTE before = state[VK_CONTROL];
    state[VK_CONTROL] = 0x80;
    SetKeyboardState(state);
    PressKey(key);
    state[VK_CONTROL] = before;
    SetKeyboardState(state);
  }

  // The main window's client point at the middle of `item`'s caption in tree `id`.
  POINT PointOn(int id, HTREEITEM item) const {
    RECT label{};
    TreeView_GetItemRect(Control(id), item, &label, TRUE);
    POINT point{(label.left + label.right) / 2, (label.top + label.bottom) / 2};
    MapWindowPoints(Control(id), window_->handle(), &point, 1);
    return point;
  }

  void BeginDrag(HTREEITEM camera) {
    NMTREEVIEWW drag{};
    drag.hdr = {Control(kCameraTreeId), static_cast<UINT_PTR>(kCameraTreeId), TVN_BEGINDRAGW};
    drag.action = 0;
    drag.itemNew.hItem = camera;
    SendMessageW(window_->handle(), WM_NOTIFY, kCameraTreeId, reinterpret_cast<LPARAM>(&drag));
  }
  void MouseTo(UINT message, POINT point) {
    SendMessageW(window_->handle(), message, 0, MAKELPARAM(point.x, point.y));
  }
  HTREEITEM DropHighlighted() const {
    return reinterpret_cast<HTREEITEM>(
        SendMessageW(Control(kPageTreeId), TVM_GETNEXTITEM, TVGN_DROPHILITE, 0));
  }
  std::wstring ItemLineOf(int id, const std::wstring& caption) const {
    return ItemLine(Control(id), FindItem(id, caption));
  }
};

TEST_F(TreeActionsTest, TheTreesAndToolButtonsShowTheProgramsPictures) {
  for (const int id : {kCameraTreeId, kPageTreeId}) {
    auto pictures =
        reinterpret_cast<HIMAGELIST>(SendMessageW(Control(id), TVM_GETIMAGELIST, TVSIL_NORMAL, 0));
    ASSERT_NE(pictures, nullptr);
    EXPECT_EQ(ImageList_GetImageCount(pictures), 3);
  }
  const struct {
    int toolBar;
    int buttons;
  } bars[] = {{kCameraToolBarId, 5}, {kPageToolBarId, 2}};
  for (const auto& bar : bars) {
    EXPECT_EQ(SendMessageW(Control(bar.toolBar), TB_BUTTONCOUNT, 0, 0), bar.buttons);
    EXPECT_NE(SendMessageW(Control(bar.toolBar), TB_GETIMAGELIST, 0, 0), 0);
    EXPECT_NE(SendMessageW(Control(bar.toolBar), TB_GETDISABLEDIMAGELIST, 0, 0), 0);
  }
}

TEST_F(TreeActionsTest, ToolTipsAreTheActionsHints) {
  for (const ToolButton& button : ToolButtonsOf(Pane::kCameras)) {
    NMTTDISPINFOW tip{};
    tip.hdr = {nullptr, static_cast<UINT_PTR>(CommandOf(button.action)), TTN_GETDISPINFOW};
    SendMessageW(window_->handle(), WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&tip));
    ASSERT_NE(tip.lpszText, nullptr);
    EXPECT_EQ(std::wstring(tip.lpszText), WideFromUtf8(TextOf(button.action).hint));
  }
}

TEST_F(TreeActionsTest, TheAccountButtonFollowsTheShownServer) {
  const HWND toolBar = Control(kCameraToolBarId);
  const int account = CommandOf(PaneAction::kSetAccount);
  const struct {
    int tree;
    const wchar_t* node;
    bool enabled;
  } cases[] = {{kCameraTreeId, L"127.0.0.1", true},
               {kCameraTreeId, L"Yard", false},
               {kCameraTreeId, L"192.0.2.10", true},
               {kPageTreeId, L"gate.htm", false}};
  for (const auto& test : cases) {
    SCOPED_TRACE(testing::PrintToString(std::wstring(test.node)));
    SelectNode(test.tree, test.node);
    EXPECT_EQ(SendMessageW(toolBar, TB_ISBUTTONENABLED, account, 0) != 0, test.enabled);
  }
  // Without servers, nothing is there to edit, delete or add a camera to.
  for (const wchar_t* server : {L"127.0.0.1", L"192.0.2.10"}) {
    SelectNode(kCameraTreeId, server);
    PressKey(VK_DELETE);
  }
  ASSERT_TRUE(TreeLines(kCameraTreeId).empty());
  for (const PaneAction action :
       {PaneAction::kAddCamera, PaneAction::kEditCameraNode, PaneAction::kDeleteCameraNode}) {
    EXPECT_EQ(SendMessageW(toolBar, TB_ISBUTTONENABLED, CommandOf(action), 0), 0);
  }
  EXPECT_NE(SendMessageW(toolBar, TB_ISBUTTONENABLED, CommandOf(PaneAction::kAddServer), 0), 0);
}

TEST_F(TreeActionsTest, AddedServersAndCamerasAreNamedAndTheirCaptionOpens) {
  SelectNode(kCameraTreeId, L"Yard");
  SendMessageW(window_->handle(), WM_COMMAND, CommandOf(PaneAction::kAddServer), 0);
  ASSERT_EQ(window_->document().servers().size(), 3u);
  const std::wstring server = WideFromAnsi(window_->document().servers()[2].Address);
  EXPECT_EQ(OpenEditorText(kCameraTreeId), server);
  TypeCaption(kCameraTreeId, L"198.51.100.7");
  EXPECT_EQ(TreeLines(kCameraTreeId).back(), L"198.51.100.7[2]");

  SendMessageW(window_->handle(), WM_COMMAND, CommandOf(PaneAction::kAddCamera), 0);
  const std::wstring camera = WideFromAnsi(window_->document().servers()[2].Senders.at(0));
  EXPECT_FALSE(camera.empty());
  EXPECT_EQ(OpenEditorText(kCameraTreeId), camera);
  SendMessageW(Control(kCameraTreeId), TVM_ENDEDITLABELNOW, TRUE, 0);
  Pump();
  EXPECT_EQ(TreeLines(kCameraTreeId).back(), L"  " + camera + L"[1]");
}

TEST_F(TreeActionsTest, RenamingACameraAsksWhetherItsAppletsFollow) {
  const struct {
    MessageAnswer answer;
    const wchar_t* gateLine;
  } cases[] = {{MessageAnswer::kYes, L"Ворота[1]"}, {MessageAnswer::kNo, L"Ворота[2]"}};
  for (const auto& test : cases) {
    SCOPED_TRACE(test.gateLine);
    questions_.questions.clear();
    questions_.answers = {test.answer};
    HTREEITEM entrance = SelectNode(kCameraTreeId, L"Вход");
    ASSERT_NE(entrance, nullptr);
    PressKey(VK_F2);
    EXPECT_EQ(OpenEditorText(kCameraTreeId), L"Вход");
    TypeCaption(kCameraTreeId, L"Проходная");
    EXPECT_EQ(questions_.questions.size(), 1u);
    EXPECT_NE(FindItem(kCameraTreeId, L"Проходная"), nullptr);
    // An applet that stayed with the old name is no more bound.
    EXPECT_EQ(ItemLineOf(kPageTreeId, L"Ворота"), test.gateLine);
    // Back, for the next case; the applet follows only when it followed before.
    questions_.answers = {MessageAnswer::kYes};
    SelectNode(kCameraTreeId, L"Проходная");
    PressKey(VK_F2);
    TypeCaption(kCameraTreeId, L"Вход");
    if (test.answer == MessageAnswer::kNo) {
      // The applet names "Вход" still: the name's return binds it again.
      EXPECT_EQ(ItemLineOf(kPageTreeId, L"Ворота"), L"Ворота[1]");
    }
  }
}

TEST_F(TreeActionsTest, ACaptionTheFileCannotKeepIsRefusedWithTheSharedMessage) {
  // 門 has no place in Windows-1251; an empty name none in stream.ini.
  for (const std::wstring& typed : {std::wstring(L"Вход門"), std::wstring(L"")}) {
    questions_.messages.clear();
    SelectNode(kCameraTreeId, L"Склад");
    PressKey(VK_F2);
    TypeCaption(kCameraTreeId, typed);
    // The shared editor, asked the same on the unchanged document, says the same once.
    RecordingQuestions expected;
    CameraEditor(&window_->document(), &expected)
        .RenameNode({0, 1}, u"Склад", std::u16string(typed.begin(), typed.end()));
    ASSERT_EQ(expected.messages.size(), 1u);
    EXPECT_EQ(questions_.messages, expected.messages);
    EXPECT_NE(FindItem(kCameraTreeId, L"Склад"), nullptr);
  }
}

TEST_F(TreeActionsTest, DeletingAServerWithCamerasAsks) {
  const struct {
    MessageAnswer answer;
    size_t servers;
  } cases[] = {{MessageAnswer::kNo, 2}, {MessageAnswer::kYes, 1}};
  for (const auto& test : cases) {
    questions_.questions.clear();
    questions_.answers = {test.answer, MessageAnswer::kNo};
    SelectNode(kCameraTreeId, L"192.0.2.10");
    SendMessageW(window_->handle(), WM_COMMAND, CommandOf(PaneAction::kDeleteCameraNode), 0);
    EXPECT_FALSE(questions_.questions.empty());
    EXPECT_EQ(window_->document().servers().size(), test.servers);
  }
}

TEST_F(TreeActionsTest, TheCredentialsDialogSetsTheServersAccount) {
  std::wstring caption;
  std::wstring shownLogin;
  actions().SetDialogRunner([&](ModalDialog& dialog, HWND) {
    auto& credentials = dynamic_cast<CredentialsDialog&>(dialog);
    caption = credentials.caption();
    shownLogin = credentials.login();
    credentials.Type(L"viewer", L"secret");
    return ModalDialog::Outcome::kAccepted;
  });
  SelectNode(kCameraTreeId, L"127.0.0.1");
  PressControlKey('L');
  CameraEditor editor(&window_->document(), &questions_);
  EXPECT_EQ(caption, WideFromUtf8(editor.CredentialsCaption(0)));
  EXPECT_EQ(shownLogin, L"guest");
  EXPECT_EQ(window_->document().servers()[0].Login, "viewer");
  EXPECT_EQ(window_->document().servers()[0].Password, "secret");
  // On a camera the key opens nothing.
  caption.clear();
  SelectNode(kCameraTreeId, L"Склад");
  PressControlKey('L');
  EXPECT_TRUE(caption.empty());
}

TEST_F(TreeActionsTest, TheBindDialogBindsTheChosenCamera) {
  std::wstring caption;
  std::optional<BindDialog::Chosen> offered;
  actions().SetDialogRunner([&](ModalDialog& dialog, HWND) {
    auto& bind = dynamic_cast<BindDialog&>(dialog);
    caption = bind.caption();
    offered = bind.chosen();
    EXPECT_TRUE(bind.Choose(L"192.0.2.10", L"Yard"));
    return ModalDialog::Outcome::kAccepted;
  });
  SelectNode(kPageTreeId, L"Ворота");
  PressControlKey('B');
  EXPECT_EQ(caption, WideFromUtf8(BindCaption("Ворота")));
  // The applet's own camera is chosen at first.
  ASSERT_TRUE(offered.has_value());
  EXPECT_EQ(offered->server, 0u);
  EXPECT_EQ(offered->camera, 0u);
  const TNodeApplet& applet = window_->document().applet({0, 0}).applet;
  EXPECT_EQ(applet.Server, "192.0.2.10");
  EXPECT_EQ(applet.Sender, "Yard");
  // Ворота is no anonymous applet: its bind to a server without an account warns of nothing.
  EXPECT_TRUE(questions_.messages.empty());
  EXPECT_EQ(ItemLineOf(kPageTreeId, L"Ворота"), L"Ворота[1]");
  // Ctrl+U unbinds.
  PressControlKey('U');
  EXPECT_EQ(ItemLineOf(kPageTreeId, L"Ворота"), L"Ворота[2]");
}

TEST_F(TreeActionsTest, PagesComeThroughTheChooserAndARepeatIsTold) {
  const std::string gate = (folder_.path() / "www" / "gate.htm").string();
  const std::string second = (folder_.path() / "www" / "second.htm").string();
  std::ofstream(second, std::ios::binary) << kGatePage;
  std::string root;
  actions().SetPageChooser([&](HWND, const std::string& webRoot) {
    root = webRoot;
    return std::vector<std::string>{gate, second};
  });
  SelectNode(kPageTreeId, L"gate.htm");
  PressKey(VK_INSERT);
  EXPECT_EQ(root, (folder_.path() / "www").string());
  EXPECT_EQ(questions_.messages.size(), 1u);  // gate.htm is listed already
  EXPECT_NE(FindItem(kPageTreeId, L"second.htm"), nullptr);
  // The page added last is the selected one.
  EXPECT_EQ(reinterpret_cast<HTREEITEM>(
                SendMessageW(Control(kPageTreeId), TVM_GETNEXTITEM, TVGN_CARET, 0)),
            FindItem(kPageTreeId, L"second.htm"));
}

TEST_F(TreeActionsTest, KeysReachTheirActionsOnlyInTheirPane) {
  std::vector<std::string> started;
  actions().SetPageStarter([&](HWND, const std::string& path) { started.push_back(path); });
  int chooserRuns = 0;
  actions().SetPageChooser([&](HWND, const std::string&) {
    ++chooserRuns;
    return std::vector<std::string>{};
  });
  // Insert in the camera tree adds a camera, not a page.
  SelectNode(kCameraTreeId, L"Yard");
  PressKey(VK_INSERT);
  EXPECT_EQ(window_->document().servers()[1].Senders.size(), 2u);
  EXPECT_EQ(chooserRuns, 0);
  SendMessageW(Control(kCameraTreeId), TVM_ENDEDITLABELNOW, TRUE, 0);
  // F2 on a page opens its file, not a caption.
  SelectNode(kPageTreeId, L"gate.htm");
  PressKey(VK_F2);
  EXPECT_EQ(started, std::vector<std::string>{(folder_.path() / "www" / "gate.htm").string()});
  EXPECT_EQ(OpenEditorText(kPageTreeId), L"<none>");
  // Delete on an applet removes nothing; on a page it takes the page off the list.
  SelectNode(kPageTreeId, L"Spare");
  PressKey(VK_DELETE);
  EXPECT_EQ(window_->document().pages().size(), 1u);
  SelectNode(kPageTreeId, L"gate.htm");
  PressKey(VK_DELETE);
  EXPECT_TRUE(window_->document().pages().empty());
  // The page pane's keys do nothing in the camera pane.
  SelectNode(kCameraTreeId, L"Yard");
  PressControlKey('B');
  PressKey(VK_INSERT);
  EXPECT_EQ(chooserRuns, 0);
  // In the filter Delete edits the text.
  SelectNode(kCameraTreeId, L"Yard");
  SetFocus(Control(kCameraFilterId));
  PressKey(VK_DELETE);
  EXPECT_NE(FindItem(kCameraTreeId, L"Yard"), nullptr);
}

TEST_F(TreeActionsTest, TheMenusHoldTheSelectedNodesActions) {
  const struct {
    int tree;
    Pane pane;
    const wchar_t* node;
    std::vector<std::wstring> items;
  } cases[] = {
      {kCameraTreeId,
       Pane::kCameras,
       L"127.0.0.1",
       {L"Добавить сервер\tCtrl+Ins", L"Добавить камеру\tIns", L"Редактировать\tF2",
        L"Удалить\tDel", L"Указать логин/пароль...\tCtrl+L"}},
      {kCameraTreeId, Pane::kCameras, L"Yard", {L"Редактировать\tF2", L"Удалить\tDel"}},
      {kPageTreeId,
       Pane::kPages,
       L"gate.htm",
       {L"Добавить\tIns", L"Редактировать\tF2", L"Убрать из списка\tDel"}},
      {kPageTreeId,
       Pane::kPages,
       L"Ворота",
       {L"Добавить\tIns", L"Редактировать\tF2", L"Привязать камеру...\tCtrl+B",
        L"Отвязать\tCtrl+U"}},
      {kPageTreeId,
       Pane::kPages,
       L"Spare",
       {L"Добавить\tIns", L"Редактировать\tF2", L"Привязать камеру...\tCtrl+B"}},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(testing::PrintToString(std::wstring(test.node)));
    SelectNode(test.tree, test.node);
    EXPECT_EQ(MenuItems(test.pane), test.items);
  }
}

TEST_F(TreeActionsTest, ACameraDroppedOnAnAppletBindsIt) {
  HTREEITEM yard = FindItem(kCameraTreeId, L"Yard");
  HTREEITEM spare = FindItem(kPageTreeId, L"Spare");
  HTREEITEM page = FindItem(kPageTreeId, L"gate.htm");
  // Over a page: no highlight, and its drop binds nothing. (The page is not the selected
  // node, which Wine's tree would not highlight anyway.)
  SelectNode(kPageTreeId, L"Ворота");
  BeginDrag(yard);
  ASSERT_TRUE(actions().dragging());
  MouseTo(WM_MOUSEMOVE, PointOn(kPageTreeId, page));
  EXPECT_EQ(DropHighlighted(), nullptr);
  MouseTo(WM_LBUTTONUP, PointOn(kPageTreeId, page));
  EXPECT_FALSE(actions().dragging());
  EXPECT_EQ(ItemLineOf(kPageTreeId, L"Spare"), L"Spare[2]");
  // Over an applet: highlighted while over it, bound by the drop, selected after.
  BeginDrag(yard);
  MouseTo(WM_MOUSEMOVE, PointOn(kPageTreeId, spare));
  EXPECT_EQ(DropHighlighted(), spare);
  MouseTo(WM_LBUTTONUP, PointOn(kPageTreeId, spare));
  EXPECT_EQ(DropHighlighted(), nullptr);
  const TNodeApplet& applet = window_->document().applet({0, 1}).applet;
  EXPECT_EQ(applet.Server, "192.0.2.10");
  EXPECT_EQ(applet.Sender, "Yard");
  EXPECT_EQ(ItemLineOf(kPageTreeId, L"Spare"), L"Spare[1]");
  EXPECT_EQ(TableRows().at(1), L"Передатчик = Yard");
  // Escape cancels a drag before its drop.
  BeginDrag(FindItem(kCameraTreeId, L"Склад"));
  MouseTo(WM_MOUSEMOVE, PointOn(kPageTreeId, FindItem(kPageTreeId, L"Spare")));
  SetFocus(Control(kCameraTreeId));
  PressKey(VK_ESCAPE);
  EXPECT_FALSE(actions().dragging());
  EXPECT_EQ(DropHighlighted(), nullptr);
  EXPECT_TRUE(IsWindow(window_->handle()));
  EXPECT_EQ(window_->document().applet({0, 1}).applet.Sender, "Yard");
}

// The administrator's whole road through the window: a server and a camera added and
// named, the server's account, a camera dragged onto one applet and chosen for another
// in the bind dialog, a width typed, Готово. The files then hold exactly what the shared
// document writes for the same edits, which is what the Linux configurator saves.
TEST_F(TreeActionsTest, TheWholeRoadSavesWhatTheDocumentWritesForTheSameEdits) {
  // A second copy of the site, edited through the document alone.
  testsupport::TemporaryFolder expected("kit-winroad-");
  std::filesystem::create_directories(expected.path() / "ini");
  std::filesystem::create_directories(expected.path() / "www");
  std::filesystem::copy_file(IniPath(), expected.path() / "ini" / "stream.ini");
  std::filesystem::copy_file(folder_.path() / "www" / "gate.htm",
                             expected.path() / "www" / "gate.htm");

  SelectNode(kCameraTreeId, L"Yard");
  SendMessageW(window_->handle(), WM_COMMAND, CommandOf(PaneAction::kAddServer), 0);
  TypeCaption(kCameraTreeId, L"203.0.113.9");
  SendMessageW(window_->handle(), WM_COMMAND, CommandOf(PaneAction::kAddCamera), 0);
  TypeCaption(kCameraTreeId, L"Двор");
  actions().SetDialogRunner([&](ModalDialog& dialog, HWND) {
    if (auto* credentials = dynamic_cast<CredentialsDialog*>(&dialog)) {
      credentials->Type(L"web", L"пароль");
    } else {
      EXPECT_TRUE(dynamic_cast<BindDialog&>(dialog).Choose(L"203.0.113.9", L"Двор"));
    }
    return ModalDialog::Outcome::kAccepted;
  });
  SelectNode(kCameraTreeId, L"203.0.113.9");
  PressControlKey('L');

  SelectNode(kPageTreeId, L"Ворота");
  BeginDrag(FindItem(kCameraTreeId, L"Двор"));
  MouseTo(WM_MOUSEMOVE, PointOn(kPageTreeId, FindItem(kPageTreeId, L"Spare")));
  MouseTo(WM_LBUTTONUP, PointOn(kPageTreeId, FindItem(kPageTreeId, L"Spare")));
  TypeValue(kWidthRow, L"640");
  SelectNode(kPageTreeId, L"Ворота");
  SetFocus(Control(kPageTreeId));
  PressControlKey('B');
  EXPECT_EQ(ItemLineOf(kPageTreeId, L"Ворота"), L"Ворота[1]");
  EXPECT_EQ(ItemLineOf(kPageTreeId, L"Spare"), L"Spare[1]");

  const HWND handle = window_->handle();
  SendMessageW(Control(kDoneButtonId), BM_CLICK, 0, 0);
  Pump();
  EXPECT_FALSE(IsWindow(handle));
  EXPECT_TRUE(questions_.messages.empty());

  SiteDocument document((expected.path() / "www").string(), expected.path().string());
  ASSERT_TRUE(document.LoadServers().ok());
  document.LoadPages({});
  const std::string yard = "\xC4\xE2\xEE\xF0";  // Двор
  const size_t server = document.AddServer("203.0.113.9");
  document.AddCamera(server, yard);
  document.SetAccount(server, "web", "\xEF\xE0\xF0\xEE\xEB\xFC");  // пароль
  document.Bind({0, 1}, "203.0.113.9", yard);
  TNodeApplet spare = document.applet({0, 1}).applet;
  spare.Width = "640";
  document.SetApplet({0, 1}, spare);
  document.Bind({0, 0}, "203.0.113.9", yard);
  ASSERT_TRUE(document.Save({}).Complete());
  for (const char* file : {"ini/stream.ini", "www/gate.htm"}) {
    SCOPED_TRACE(file);
    EXPECT_EQ(testsupport::FileText((folder_.path() / file).string()),
              testsupport::FileText((expected.path() / file).string()));
  }
}

}  // namespace
