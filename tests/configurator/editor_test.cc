// The editor the configurator's windows share, without a widget: what each edit of the
// camera tree and of an applet asks or refuses, and what the document holds after each
// answer.

#include <gtest/gtest.h>

#include <cerrno>
#include <deque>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "configurator/appleteditor.h"
#include "configurator/cameraeditor.h"
#include "configurator/latinkeys.h"
#include "configurator/paneactions.h"
#include "configurator/recordedquestions.h"
#include "configurator/treenodes.h"
#include "configurator/treepictures.h"
#include "configurator/watchlist.h"
#include "platform/codepage.h"
#include "site/pageencoding.h"
#include "support/temporaryfolder.h"

namespace {

// Names are stored in the document as Windows-1251 bytes; AddCamera, for example, is given
// Ansi(u"Вход"). Typed UTF-16 text therefore goes through this function before it is compared with
// a stored name or handed to the document.
std::string Ansi(std::u16string_view text) { return platform::Utf16ToWindows1251(text); }

// A UTF-8 text of the tables as UTF-16.
std::u16string Utf16(std::string_view utf8) {
  // Each decoded character becomes one char16_t. This only holds while every character of the
  // tables fits in one UTF-16 unit, which the Cyrillic and Latin text used here does.
  std::u16string units;
  while (!utf8.empty()) {
    char32_t character = 0;
    const size_t length = ReadUtf8Character(utf8, &character);
    units.push_back(static_cast<char16_t>(character));
    // A length of 0 means no character could be read. Skipping one byte then keeps the loop
    // moving, so a bad byte can never stall it.
    utf8.remove_prefix(length == 0 ? 1 : length);
  }
  return units;
}

// A document of two servers and one page whose two applets show the first server's
// cameras; no file behind it is read or written.
SiteDocument Document(const std::string& webRoot = "/nonexistent/www") {
  SiteDocument document(webRoot, "/nonexistent");
  document.AddServer("10.0.0.1");
  document.AddCamera(0, Ansi(u"Вход"));
  document.AddCamera(0, "Yard");
  document.AddServer("10.0.0.2");
  return document;
}

// A place with an empty camera index is the server node itself. The answers are queued into
// RecordedQuestions for any question the edit asks. The outcome and icon are compared only when a
// message is expected.
struct RenameCase {
  const char* name;
  CameraPlace place;
  std::u16string text;
  std::deque<MessageAnswer> answers;
  CameraEditor::Rename outcome;
  const char* message;  // the start of the one message shown; nullptr: none
  MessageIcon icon;
};

// Refusals collide with existing nodes or with what stream.ini can store. "a camera twice" renames
// camera 1 to camera 0's name, and the server case gives server 1 server 0's address. The last
// case is taken without a question because the document has no pages whose applets could follow.
const RenameCase kRenames[] = {
    {"the same text", {0, 0}, u"Вход", {}, CameraEditor::Rename::kUnchanged, nullptr, {}},
    {"an empty camera",
     {0, 0},
     u" ",
     {},
     CameraEditor::Rename::kRefused,
     "Имя камеры не может быть пустым.",
     MessageIcon::kError},
    {"an empty server",
     {1, std::nullopt},
     u"",
     {},
     CameraEditor::Rename::kRefused,
     "Адрес сервера не может быть пустым.",
     MessageIcon::kError},
    {"a character outside Windows-1251",
     {0, 1},
     u"Yard ✓",
     {},
     CameraEditor::Rename::kRefused,
     "Символ «✓» (U+2713) нельзя сохранить",
     MessageIcon::kWarning},
    {"a blank at the end",
     {0, 1},
     u"Yard ",
     {},
     CameraEditor::Rename::kRefused,
     "Пробелы в начале и в конце текста",
     MessageIcon::kWarning},
    {"quotes around a camera",
     {0, 1},
     u"\"Yard\"",
     {},
     CameraEditor::Rename::kRefused,
     "Кавычки вокруг всего текста",
     MessageIcon::kWarning},
    {"a server of another's address, letter case aside",
     {1, std::nullopt},
     u"10.0.0.1",
     {},
     CameraEditor::Rename::kRefused,
     "Сервер с таким адресом уже существует!",
     MessageIcon::kError},
    {"a camera twice",
     {0, 1},
     u"Вход",
     {},
     CameraEditor::Rename::kRefused,
     "Камера с таким именем уже существует!",
     MessageIcon::kError},
    {"a camera without applets", {0, 1}, u"Двор", {}, CameraEditor::Rename::kTaken, nullptr, {}},
};

TEST(CameraEditor, RefusesWhatTheTreeCannotTakeAndSaysWhy) {
  for (const RenameCase& test : kRenames) {
    SCOPED_TRACE(test.name);
    SiteDocument document = Document();
    RecordedQuestions questions(test.answers);
    CameraEditor editor(&document, &questions);
    // RenameNode gets the node's current text as the tree shows it. That text is read from the
    // document and decoded from Windows-1251. With no camera index, it is the server's address.
    const std::u16string old = platform::Windows1251ToUtf16(
        test.place.camera ? document.servers()[test.place.server].Senders[*test.place.camera]
                          : document.servers()[test.place.server].Address);
    // A snapshot of all servers, so that every outcome other than kTaken can be shown to leave the
    // document as it was.
    const std::vector<TConfServer> before = document.servers();
    EXPECT_EQ(editor.RenameNode(test.place, old, test.text), test.outcome);
    if (test.message == nullptr) {
      EXPECT_TRUE(questions.messages.empty());
    } else {
      ASSERT_EQ(questions.messages.size(), 1u);
      // rfind(prefix, 0) == 0 is a starts-with test. The messages go on past the part matched, for
      // example after "нельзя сохранить". The streamed full text makes a mismatch readable.
      EXPECT_EQ(questions.messages[0].text.rfind(test.message, 0), 0u)
          << questions.messages[0].text;
      EXPECT_EQ(questions.messages[0].icon, test.icon);
    }
    // kUnchanged must also leave the servers equal, not just kRefused.
    if (test.outcome != CameraEditor::Rename::kTaken) {
      EXPECT_EQ(document.servers(), before);
    }
  }
}

// A site whose page holds two applets that show the first server's camera "Вход".
class BoundSite : public testsupport::TemporaryFolder {
 public:
  // This site has no config folder. Its servers come from Document(), and only the page is read
  // from disk.
  BoundSite() : TemporaryFolder("kit-cameraeditor-") {
    std::filesystem::create_directories(path() / "www");
    const std::string applet =
        "<applet atype=\"zorivex\" name=\"A\"><param name=\"server\" value=\"10.0.0.1\">"
        "<param name=\"sender\" value=\"\xD0\x92\xD1\x85\xD0\xBE\xD0\xB4\"></applet>";
    // The applet is written twice, so one page holds two applets bound to the same camera. This is
    // where the questions get their counts "2 (страниц: 1)".
    std::ofstream(path() / "www" / "gate.htm") << applet << applet;
  }
  SiteDocument Loaded() const {
    // Document() is passed the site's web root so that LoadPages finds gate.htm. The empty list
    // adds no pages from outside the web root.
    SiteDocument document = Document((path() / "www").string());
    document.LoadPages({});
    return document;
  }
};

// When renameElseDelete is true, camera 0 is renamed to "Вход 2"; otherwise it is deleted.
// senderAfter is UTF-8 and is passed through Utf16 and Ansi so it compares with the stored
// Windows-1251 sender.
struct FollowCase {
  const char* name;
  bool renameElseDelete;
  MessageAnswer answer;
  const char* question;
  const char* senderAfter;  // UTF-8
};

// For a rename, kYes moves both applets to the new name and kNo leaves them on the old one. For a
// delete, kYes clears their sender and kNo keeps "Вход".
const FollowCase kFollows[] = {
    {"rename, followed", true, MessageAnswer::kYes,
     "Апплетов, привязанных к камере «Вход»: 2 (страниц: 1).\nПривязать их к камере «Вход 2»?",
     "Вход 2"},
    {"rename, kept", true, MessageAnswer::kNo,
     "Апплетов, привязанных к камере «Вход»: 2 (страниц: 1).\nПривязать их к камере «Вход 2»?",
     "Вход"},
    {"delete, unbound", false, MessageAnswer::kYes,
     "Апплетов, привязанных к удалённой камере «Вход»: 2 (страниц: 1).\nОтвязать их?", ""},
    {"delete, kept", false, MessageAnswer::kNo,
     "Апплетов, привязанных к удалённой камере «Вход»: 2 (страниц: 1).\nОтвязать их?", "Вход"},
};

TEST(CameraEditor, AsksWhetherTheBoundAppletsFollow) {
  const BoundSite site;
  for (const FollowCase& test : kFollows) {
    SCOPED_TRACE(test.name);
    // Each case loads the page again, because the previous case's answer changed the applets.
    SiteDocument document = site.Loaded();
    ASSERT_EQ(document.pages().size(), 1u);
    RecordedQuestions questions({test.answer});
    CameraEditor editor(&document, &questions);
    if (test.renameElseDelete) {
      // The rename is taken whatever the answer is. The answer only decides whether the bound
      // applets follow it.
      EXPECT_EQ(editor.RenameNode({0, 0}, u"Вход", u"Вход 2"), CameraEditor::Rename::kTaken);
    } else {
      EXPECT_TRUE(editor.DeleteNode({0, 0}));
    }
    ASSERT_EQ(questions.messages.size(), 1u);
    EXPECT_EQ(questions.messages[0].text, test.question);
    // Both applets on the page must carry the same sender, since the question covers all of them
    // at once.
    for (const PageApplet& applet : document.pages()[0].applets) {
      EXPECT_EQ(applet.applet.Sender, Ansi(Utf16(test.senderAfter)));
    }
  }
}

TEST(CameraEditor, AsksBeforeDeletingAServerWithCameras) {
  // The same deletion runs once per answer. Only kYes removes the server, and DeleteNode's result
  // reports that.
  for (const MessageAnswer answer : {MessageAnswer::kYes, MessageAnswer::kNo}) {
    SCOPED_TRACE(answer == MessageAnswer::kYes ? "yes" : "no");
    SiteDocument document = Document();
    RecordedQuestions questions({answer});
    CameraEditor editor(&document, &questions);
    EXPECT_EQ(editor.DeleteNode({0, std::nullopt}), answer == MessageAnswer::kYes);
    ASSERT_EQ(questions.messages.size(), 1u);
    // The question counts the server's cameras; server 0 has 2.
    EXPECT_EQ(questions.messages[0].text, "Удалить сервер «10.0.0.1» вместе с его камерами (2)?");
    EXPECT_EQ(document.servers().size(), answer == MessageAnswer::kYes ? 1u : 2u);
  }
  // A server without cameras goes without a question, as a camera does.
  SiteDocument document = Document();
  RecordedQuestions questions({});
  CameraEditor editor(&document, &questions);
  // Server 1 has no cameras, so it goes without a question. Camera 1 ("Yard") is deleted next.
  // Document() has no pages, so no applet is bound to it and nothing is asked either.
  EXPECT_TRUE(editor.DeleteNode({1, std::nullopt}));
  EXPECT_TRUE(editor.DeleteNode({0, 1}));
  EXPECT_TRUE(questions.messages.empty());
  EXPECT_EQ(document.servers().size(), 1u);
  // After both deletions, only server 0 is left, holding the one camera that was not deleted.
  EXPECT_EQ(document.servers()[0].Senders, std::vector<std::string>{Ansi(u"Вход")});
}

// A caption a page cannot keep is refused with the reason; one it can is the applet's.
TEST(AppletEditor, RenamesAnAppletWithTheCaptionTyped) {
  const BoundSite site;
  SiteDocument document = site.Loaded();
  RecordedQuestions questions({});
  AppletEditor editor(&document, &questions);
  // The caption is refused because "✓" has no Windows-1251 byte. The message starts with the
  // character and its code point, and the page keeps its caption "A" from the applet's name
  // attribute.
  EXPECT_FALSE(editor.Rename({0, 0}, u"Вход ✓"));
  ASSERT_EQ(questions.messages.size(), 1u);
  EXPECT_EQ(questions.messages[0].text.rfind("Символ «✓» (U+2713)", 0), 0u);
  EXPECT_EQ(document.pages()[0].applets[0].caption, "A");
  EXPECT_TRUE(editor.Rename({0, 0}, u"Вход у ворот"));
  // An accepted caption is stored in the document's Windows-1251 form.
  EXPECT_EQ(document.pages()[0].applets[0].caption, Ansi(u"Вход у ворот"));
}

// The warning after a bind: only for an anonymous applet whose server lacks a login or a
// password.
TEST(AppletEditor, WarnsOfAnAnonymousAppletWhoseServerHasNoAccount) {
  const BoundSite site;
  struct Case {
    const char* name;
    bool anonymous;
    const char* login;
    const char* password;
    bool warned;
  } const cases[] = {
      {"anonymous, no account", true, "", "", true},
      {"anonymous, no password", true, "guest", "", true},
      {"anonymous, account", true, "guest", "guest", false},
      {"not anonymous, no account", false, "", "", false},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    SiteDocument document = site.Loaded();
    document.SetAccount(1, test.login, test.password);
    // The applet record is copied, edited and written back with SetApplet. Changing the copy alone
    // would leave the document's applet unchanged.
    TNodeApplet record = document.applet({0, 0}).applet;
    record.AnonymousAccess = test.anonymous;
    document.SetApplet({0, 0}, record);
    RecordedQuestions questions({});
    AppletEditor editor(&document, &questions);
    editor.Bind({0, 0}, "10.0.0.2", "");
    EXPECT_EQ(document.applet({0, 0}).applet.Server, "10.0.0.2");
    // The warning is its own call after the bind. The message count below covers both calls.
    editor.WarnIfAnonymousWithoutAccount({0, 0});
    ASSERT_EQ(questions.messages.size(), test.warned ? 1u : 0u);
    if (test.warned) {
      EXPECT_EQ(questions.messages[0].text,
                "У сервера «10.0.0.2» не указаны логин и пароль для анонимного доступа: апплет "
                "«A» не сможет показывать камеру, пока они не указаны или анонимный доступ не "
                "выключен.");
      // Only the anonymous cases without both account parts reach this check; a non-anonymous
      // applet is never warned.
      EXPECT_EQ(questions.messages[0].icon, MessageIcon::kWarning);
    }
  }
}

// What the windows watch: stream.ini's folder, the web root and the folders of pages
// from elsewhere, each once and spelled one way; the files up to the limit.
TEST(WatchList, NamesEachFolderOnceAndTheFilesUpToTheLimit) {
  const BoundSite site;
  const std::filesystem::path root = site.path();
  // Two pages are added outside the web root, both in one folder, so that folder must be listed
  // once for two files.
  std::filesystem::create_directories(root / "other");
  std::ofstream(root / "other" / "x.htm") << "<html></html>";
  std::ofstream(root / "other" / "y.htm") << "<html></html>";
  // The web root with a trailing separator and a "." in the way: one folder all the same.
  SiteDocument document((root / "www" / "").string(), (root / "." / "").string());
  document.LoadPages({(root / "other" / "x.htm").string(), (root / "other" / "y.htm").string()});
  // gate.htm comes from the web root and the other two from the list passed in.
  ASSERT_EQ(document.pages().size(), 3u);

  // A limit of 100 is above the four files, so every file is listed: stream.ini first, then the
  // pages in the document's order.
  const WatchList all = WatchListOf(document, 100);
  EXPECT_EQ(all.folders, (std::vector<std::string>{(root / "ini").string(), (root / "www").string(),
                                                   (root / "other").string()}));
  EXPECT_EQ(all.files,
            (std::vector<std::string>{
                (root / "ini" / "stream.ini").string(), (root / "www" / "gate.htm").string(),
                (root / "other" / "x.htm").string(), (root / "other" / "y.htm").string()}));
  // With a limit of 2, only stream.ini and gate.htm remain. The folder list is the same as without
  // the limit.
  const WatchList limited = WatchListOf(document, 2);
  EXPECT_EQ(limited.folders, all.folders) << "the folders are watched beyond the limit too";
  EXPECT_EQ(limited.files, (std::vector<std::string>(all.files.begin(), all.files.begin() + 2)));
}

// What each node's picture is and says, in every window alike.
TEST(TreePictures, ShowEachNodesStateAndSayWhatItMeans) {
  TNodeApplet applet;
  applet.Server = "10.0.0.1";
  applet.Sender = Ansi(u"Вход");
  // Only kBound gets the bound picture; the three unbound kinds share the other picture. Each hint
  // names the applet's own server and camera.
  const struct {
    Binding binding;
    PageTreeImage image;
    const char* hint;
  } bindings[] = {
      {Binding::kBound, kBoundAppletImage, "Привязан к камере «Вход» сервера «10.0.0.1»"},
      {Binding::kUnbound, kUnboundAppletImage, "Не привязан к камере"},
      {Binding::kUnknownServer, kUnboundAppletImage,
       "Не привязан: сервера «10.0.0.1» нет среди доступных"},
      {Binding::kUnknownCamera, kUnboundAppletImage,
       "Не привязан: у сервера «10.0.0.1» нет камеры «Вход»"},
  };
  for (const auto& test : bindings) {
    SCOPED_TRACE(test.hint);
    EXPECT_EQ(AppletImage(test.binding), test.image);
    // BindingHint takes the server and camera it names from the applet record built above.
    EXPECT_EQ(BindingHint(test.binding, applet), test.hint);
  }
  // The account picture needs both account fields non-empty. Either one empty, as in the next two
  // lines, gives the picture without an account.
  EXPECT_EQ(ServerImage({"s", "guest", "guest", {}}), kServerWithAccount);
  EXPECT_EQ(ServerImage({"s", "guest", "", {}}), kServerWithoutAccount);
  EXPECT_EQ(ServerImage({"s", "", "guest", {}}), kServerWithoutAccount);
  EXPECT_EQ(CameraTreeHint(kServerWithoutAccount),
            "Не указан логин или пароль для анонимного доступа");
}

// What each tree node is called, and which drags bind the node they are dropped on.
TEST(TreeNodes, NameEachNodeAndBindOnlyACameraDroppedOnAnApplet) {
  const BoundSite site;
  const SiteDocument document = site.Loaded();
  // The node text is decoded from the document's Windows-1251 form. The camera is compared with a
  // UTF-8 literal, while the document holds it as Ansi(u"Вход").
  EXPECT_EQ(CameraNodeText(document.servers(), {0, std::nullopt}), "10.0.0.1");
  EXPECT_EQ(CameraNodeText(document.servers(), {0, 0}), "Вход");
  // A page node shows only the file name. Applet node 1 shows its caption, and both applets of the
  // page are captioned "A".
  EXPECT_EQ(PageNodeText(document, {0, std::nullopt}), "gate.htm");
  EXPECT_EQ(PageNodeText(document, {0, 1}), "A");

  // DragFrom copies the server address and the camera name of the dragged node. The server and
  // empty drags below carry no camera.
  const DraggedCamera camera = DragFrom(document.servers(), CameraPlace{0, 1});
  EXPECT_EQ(camera.server, "10.0.0.1");
  EXPECT_EQ(camera.camera, "Yard");
  // A drop binds only when a camera is dropped on an applet node. A page node, no node, a dragged
  // server or an empty drag never bind.
  const struct {
    const char* name;
    DraggedCamera dragged;
    std::optional<PagePlace> target;
    bool binds;
  } drops[] = {
      {"a camera on an applet", camera, PagePlace{0, 1}, true},
      {"a camera on a page", camera, PagePlace{0, std::nullopt}, false},
      {"a camera on no node", camera, std::nullopt, false},
      {"a server on an applet", DragFrom(document.servers(), CameraPlace{0, std::nullopt}),
       PagePlace{0, 1}, false},
      {"nothing on an applet", DragFrom(document.servers(), std::nullopt), PagePlace{0, 1}, false},
  };
  for (const auto& test : drops) {
    SCOPED_TRACE(test.name);
    EXPECT_EQ(DropBinds(test.dragged, test.target), test.binds);
  }
}

// The Latin key of each button's Cyrillic mnemonic, as both windows press them.
TEST(LatinKeys, FindTheKeyOfACyrillicMnemonic) {
  // The key is the Latin letter on the same key of the standard Russian layout. For example,
  // "&Готово" gives 'u' and "&Юг" gives '.'. A Latin mnemonic, an escaped "&&" and a trailing "&"
  // give no key; in "A && &Б" the second "&" counts.
  const struct {
    std::u16string_view label;
    std::optional<char> key;
  } cases[] = {
      {u"&Готово", 'u'},         {u"&Сохранить", 'c'},
      {u"&Отмена", 'j'},         {u"О &программе...", 'g'},
      {u"Из &файла", 'a'},       {u"&Ёлка", '`'},
      {u"&хвост", '['},          {u"&Юг", '.'},
      {u"&Save", std::nullopt},  {u"A && &Б", ','},
      {u"A && B", std::nullopt}, {u"конец&", std::nullopt},
  };
  for (const auto& test : cases) {
    // The trace takes bytes, so the label is converted to Windows-1251 first.
    SCOPED_TRACE(Ansi(test.label));
    EXPECT_EQ(LatinKeyOfMnemonic(test.label), test.key);
  }
}

// A page the window cannot edit says why on its node.
TEST(TreePictures, APagesHintSaysWhyItCannotBeEdited) {
  DocumentPage page;
  // A default page has no read failure and is not deleted, so its hint is empty.
  EXPECT_EQ(PageHint(page), "");
  page.readStatus = platform::Status::Failed(platform::FileFailure::kReadFailed, EACCES);
  EXPECT_EQ(PageHint(page), "Не удается прочитать страницу: нет прав доступа");
  page.deleted = true;
  // The read failure is still set here, yet the hint starts with the deletion. Deletion therefore
  // decides what the hint says first.
  EXPECT_EQ(PageHint(page).rfind("Страница удалена другой программой", 0), 0u);
}

// The lines of a menu of `items` as both windows show them: the item's text, a tab and its
// key.
std::vector<std::string> MenuLines(const std::vector<PaneAction>& items) {
  std::vector<std::string> lines;
  for (const PaneAction action : items) {
    // Each line is the action's menu text, a tab, then its key text. This is the layout the
    // expected lines below use, such as "Удалить\tDel".
    lines.push_back(std::string(TextOf(action).menuItem) + "\t" + std::string(KeyTextOf(action)));
  }
  return lines;
}

// The keys of each pane: a key can mean one thing in one pane, another in the other, and
// nothing at all; a menu shows the key of an action beside it.
TEST(PaneActions, EachPanesKeysRunItsOwnActions) {
  const struct {
    Pane pane;
    PaneKey key;
    std::optional<PaneAction> action;
    std::string_view keyText;
  } cases[] = {
      {Pane::kCameras, PaneKey::kInsert, PaneAction::kAddCamera, "Ins"},
      {Pane::kCameras, PaneKey::kControlInsert, PaneAction::kAddServer, "Ctrl+Ins"},
      {Pane::kCameras, PaneKey::kF2, PaneAction::kEditCameraNode, "F2"},
      {Pane::kCameras, PaneKey::kDelete, PaneAction::kDeleteCameraNode, "Del"},
      {Pane::kCameras, PaneKey::kControlL, PaneAction::kSetAccount, "Ctrl+L"},
      {Pane::kCameras, PaneKey::kControlB, std::nullopt, ""},
      {Pane::kCameras, PaneKey::kControlU, std::nullopt, ""},
      {Pane::kPages, PaneKey::kInsert, PaneAction::kAddPages, "Ins"},
      {Pane::kPages, PaneKey::kControlInsert, std::nullopt, ""},
      {Pane::kPages, PaneKey::kF2, PaneAction::kEditPageNode, "F2"},
      {Pane::kPages, PaneKey::kDelete, PaneAction::kRemovePage, "Del"},
      {Pane::kPages, PaneKey::kControlL, std::nullopt, ""},
      {Pane::kPages, PaneKey::kControlB, PaneAction::kBind, "Ctrl+B"},
      {Pane::kPages, PaneKey::kControlU, PaneAction::kUnbind, "Ctrl+U"},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(testing::Message() << "pane " << static_cast<int>(test.pane) << ", key "
                                    << static_cast<int>(test.key));
    // The same key maps to different actions per pane. Ins adds a camera in one pane and pages in
    // the other, while Ctrl+Ins, Ctrl+L, Ctrl+B and Ctrl+U act in only one of them.
    EXPECT_EQ(ActionOfKey(test.pane, test.key), test.action);
    // A key with no action in this pane has nothing to map back, so the checks below are skipped.
    if (!test.action) continue;
    // KeyOf is the inverse of ActionOfKey for each action listed, and KeyTextOf is the key's text
    // shown in menus.
    EXPECT_EQ(KeyOf(*test.action), test.key);
    EXPECT_EQ(KeyTextOf(*test.action), test.keyText);
  }
}

// The context menus hold what can be done to the selected node, in the order shown, each
// item with its key.
TEST(PaneActions, MenusHoldTheSelectedNodesActions) {
  const struct {
    const char* name;
    std::optional<CameraPlace> selected;
    std::vector<std::string> lines;
  } cameraCases[] = {
      {"server",
       CameraPlace{1, std::nullopt},
       {"Добавить сервер\tCtrl+Ins", "Добавить камеру\tIns", "Редактировать\tF2", "Удалить\tDel",
        "Указать логин/пароль...\tCtrl+L"}},
      {"camera", CameraPlace{1, 0}, {"Редактировать\tF2", "Удалить\tDel"}},
      {"nothing", std::nullopt, {"Добавить сервер\tCtrl+Ins"}},
  };
  for (const auto& test : cameraCases) {
    SCOPED_TRACE(test.name);
    // A server node gets all five camera actions, a camera node only edit and delete, and no
    // selection only adding a server.
    EXPECT_EQ(MenuLines(CameraMenu(test.selected)), test.lines);
  }

  const struct {
    const char* name;
    std::optional<PagePlace> selected;
    AppletBinding binding;
    std::vector<std::string> lines;
  } pageCases[] = {
      {"page",
       PagePlace{0, std::nullopt},
       AppletBinding::kNamesNothing,
       {"Добавить\tIns", "Редактировать\tF2", "Убрать из списка\tDel"}},
      {"bound applet",
       PagePlace{0, 2},
       AppletBinding::kNamesCamera,
       {"Добавить\tIns", "Редактировать\tF2", "Привязать камеру...\tCtrl+B", "Отвязать\tCtrl+U"}},
      {"unbound applet",
       PagePlace{0, 2},
       AppletBinding::kNamesNothing,
       {"Добавить\tIns", "Редактировать\tF2", "Привязать камеру...\tCtrl+B"}},
      {"nothing",
       std::nullopt,
       AppletBinding::kNamesNothing,
       {"Добавить\tIns", "Редактировать\tF2"}},
  };
  for (const auto& test : pageCases) {
    SCOPED_TRACE(test.name);
    // The page node alone can be removed from the list. Unbinding appears only when the applet
    // names a camera. With nothing selected, the menu still holds adding and editing.
    EXPECT_EQ(MenuLines(PageMenu(test.selected, test.binding)), test.lines);
  }
}

// The camera pane's buttons, top to bottom: adding a server always works; adding a camera,
// editing and deleting need a server; the account goes with the server the panel shows.
TEST(PaneActions, CameraButtonsNeedAServerAndTheAccountAShownServer) {
  const struct {
    PaneAction action;
    bool withoutServers;
    bool withServers;
    bool withAServerShown;
  } cases[] = {
      {PaneAction::kAddServer, true, true, true},
      {PaneAction::kAddCamera, false, true, true},
      {PaneAction::kEditCameraNode, false, true, true},
      {PaneAction::kDeleteCameraNode, false, true, true},
      {PaneAction::kSetAccount, false, false, true},
  };
  // The expected table must follow the pane's buttons top to bottom. The size check catches a
  // button added or removed.
  const std::vector<ToolButton> buttons = ToolButtonsOf(Pane::kCameras);
  ASSERT_EQ(buttons.size(), std::size(cases));
  for (size_t index = 0; index < buttons.size(); ++index) {
    const auto& test = cases[index];
    SCOPED_TRACE(TextOf(test.action).hint);
    EXPECT_EQ(buttons[index].action, test.action);
    // The second argument is the server count: 0 here and 2 below. With no servers, only adding a
    // server is enabled.
    EXPECT_EQ(CameraButtonEnabled(test.action, 0, ShownNode::kOther), test.withoutServers);
    EXPECT_EQ(CameraButtonEnabled(test.action, 2, ShownNode::kOther), test.withServers);
    // kSetAccount needs the panel to show a server node; two servers with another node shown are
    // not enough.
    EXPECT_EQ(CameraButtonEnabled(test.action, 2, ShownNode::kServer), test.withAServerShown);
  }
}

// The Windows window builds its filter from the patterns, the Qt window takes the filter's
// name as it is: both must name the same files.
TEST(PaneActions, TheAddPagesFilterNamesItsPatterns) {
  std::string named;
  for (const std::string_view pattern : kPagePatterns) {
    // The patterns are joined with single spaces, so patterns p1 and p2 must appear in the filter
    // name as "(p1 p2)".
    named += named.empty() ? "" : " ";
    named += pattern;
  }
  EXPECT_NE(std::string_view(kPageFilterName).find("(" + named + ")"), std::string_view::npos)
      << kPageFilterName;
}

}  // namespace
