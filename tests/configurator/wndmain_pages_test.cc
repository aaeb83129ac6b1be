// The page tree, the property panel and binding, driven through the real main window
// on a web root of UTF-16LE pages and a stream.ini of its own.

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QToolTip>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <deque>
#include <filesystem>
#include <fstream>

#include "configurator/editormessages.h"
#include "configurator/mydragobject.h"
#include "configurator/wndbind.h"
#include "configurator/wndcredentials.h"
#include "configurator/wndmain.h"
#include "labeleditor.h"
#include "platform/file.h"
#include "platform/integertext.h"
#include "recordingseam.h"
#include "site/pagetext.h"
#include "support/filetext.h"
#include "support/temporaryfolder.h"

namespace {

const std::string kStreamIni =
    "[127.0.0.1]\r\nLogin=guest\r\nPassword=pw\r\nsender0=\xC2\xF5\xEE\xE4\r\nsender1=Yard\r\n"
    "[192.0.2.10]\r\nLogin=\r\nPassword=\r\nsender0=\xD1\xEA\xEB\xE0\xE4\r\n";

// Page a.htm: a bound applet, one whose camera differs in letter case, a foreign one
// (atype in capitals) and a second unnamed one.
const std::u16string kPageA =
    u"\uFEFF<html>\r\n<body>\r\n"
    u"<APPLET code=\"Viewer.class\" atype=\"zorivex\" name=\"Entrance\" width=\"352\" "
    u"height=\"288\">\r\n"
    u"<PARAM name=\"server\" value=\"127.0.0.1\">\r\n"
    u"<PARAM name=\"sender\" value=\"Вход\">\r\n"
    u"<PARAM name=\"statistic\" value=\"true\">\r\n"
    u"<PARAM name=\"is_full_screen\" value=\"false\">\r\n"
    u"<PARAM name=\"is_anonymous_access\" value=\"TRUE\">\r\n"
    u"</APPLET>\r\n"
    u"<applet atype=\"zorivex\" width=\"320\" height=\"240\">\r\n"
    u"<param name=\"server\" value=\"127.0.0.1\"><param name=\"sender\" value=\"вход\">\r\n"
    u"<param name=\"is_anonymous_access\" value=\"true\">\r\n"
    u"</applet>\r\n"
    u"<APPLET atype=\"ZORIVEX\" name=\"Foreign\" width=\"1\" height=\"1\"></APPLET>\r\n"
    u"<APPLET atype=\"zorivex\" name=\"\" width=\"10\" height=\"10\">\r\n"
    u"<PARAM name=\"server\" value=\"\"><PARAM name=\"sender\" value=\"\">\r\n"
    u"</APPLET>\r\n"
    u"</body>\r\n</html>\r\n";

// Page b.htm: one unnamed applet of a server without an account, anonymous access on.
const std::u16string kPageB =
    u"<APPLET atype=\"zorivex\" name=\"\" width=\"640\" height=\"480\">"
    u"<PARAM name=\"server\" value=\"192.0.2.10\"><PARAM name=\"sender\" value=\"Склад\">"
    u"<PARAM name=\"is_anonymous_access\" value=\"true\"></APPLET>";

// Shows real message boxes, each closed from the event loop as a user closes it, and
// records them: the focus moves as it does for the administrator.
class ClosingBoxSeam : public MessageBoxSeam {
 public:
  explicit ClosingBoxSeam(std::vector<RecordedMessage>* messages) : messages_(messages) {}
  void Show(QWidget* owner, const QString& text, const QString& caption,
            MessageIcon icon) override {
    messages_->push_back({text, caption, icon});
    QTimer::singleShot(100, [] {
      if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) box->accept();
    });
    MessageBoxSeam::Show(owner, text, caption, icon);
  }

 private:
  std::vector<RecordedMessage>* messages_;
};

// The tooltip the tree shows over `item`, or nothing.
QString ToolTipOver(QTreeWidget* tree, QTreeWidgetItem* item) {
  QToolTip::hideText();
  const QPoint at = tree->visualItemRect(item).center();
  QHelpEvent help(QEvent::ToolTip, at, tree->viewport()->mapToGlobal(at));
  QApplication::sendEvent(tree->viewport(), &help);
  return QToolTip::isVisible() ? QToolTip::text() : QString();
}

class Fixture {
 public:
  Fixture() {
    std::filesystem::create_directories(folder_.path() / "www");
    std::filesystem::create_directories(folder_.path() / "config/ini");
    Write("config/ini/stream.ini", kStreamIni);
    Write("www/a.htm", testsupport::PageBytesOf(kPageA));
    Write("www/b.htm", testsupport::PageBytesOf(kPageB));
    Write("www/C.HTML", testsupport::PageBytesOf(u"<p>no applets</p>"));
    Write("www/empty.htm", "");
    Write("www/notes.txt", "not a page");
    // Pages the window remembers go to the test's folder, not the user's settings.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(QString::fromStdString(folder_.path() / "home")));
    window_ = std::make_unique<TwndMain>(WebRoot(), QString::fromStdString(folder_ / "config"));
    window_->SetMessageSeam(std::make_unique<RecordingSeam>(&messages_, &answers_));
    window_->show();
    window_->FormActivate();
    // The administrator's keys go to the active window, whose shortcuts then work.
    QApplication::setActiveWindow(window_.get());
  }

  void Write(const std::string& name, const std::string& bytes) {
    std::ofstream(folder_ / name, std::ios::binary) << bytes;
  }
  std::string Read(const std::string& name) {
    return testsupport::FileText(folder_ / name).value_or("(absent)");
  }
  QString WebRoot() const { return QString::fromStdString(folder_ / "www"); }
  std::string Path(const std::string& name) const { return folder_ / name; }

  TwndMain& window() { return *window_; }
  QTreeWidget* pages() { return window_->findChild<QTreeWidget*>("tvHTML"); }
  QTreeWidget* cameras() { return window_->findChild<QTreeWidget*>("tvConfiguration"); }
  QTableWidget* panel() { return window_->findChild<QTableWidget*>("vleItemProperties"); }
  // The editor open on the panel's current cell, or null.
  template <typename Editor>
  Editor* PanelEditor() {
    return qobject_cast<Editor*>(panel()->indexWidget(panel()->currentIndex()));
  }
  PropertyList& properties() { return window_->properties(); }
  bool applyEnabled() { return window_->findChild<QPushButton*>("btnApply")->isEnabled(); }
  void ClickApply() {
    QTest::mouseClick(window_->findChild<QPushButton*>("btnApply"), Qt::LeftButton);
  }
  std::vector<RecordedMessage>& messages() { return messages_; }
  std::deque<MessageAnswer>& answers() { return answers_; }
  // Whether the context menu `menu` holds `action` as it was last shown.
  bool InMenu(const char* menu, QAction* action) {
    return window_->findChild<QMenu*>(menu)->actions().contains(action);
  }
  void ShowRealMessageBoxes() {
    window_->SetMessageSeam(std::make_unique<ClosingBoxSeam>(&messages_));
  }

  // The page node `index` and applet node `index` of page `page`. A node the page tree
  // lacks fails the test; a node outside every tree stands in for it, so that the test
  // ends with its failures instead of a crash and the other tests still run.
  TreeNode* Page(int index) {
    QTreeWidgetItem* page = pages()->topLevelItem(index);
    if (page == nullptr) return Missing(QString("page %1").arg(index), nkHtmlPage);
    return AsNode(page);
  }
  TreeNode* Applet(int page, int index) {
    QTreeWidgetItem* pageNode = pages()->topLevelItem(page);
    QTreeWidgetItem* applet = pageNode != nullptr ? pageNode->child(index) : nullptr;
    if (applet == nullptr) {
      return Missing(QString("applet %1 of page %2").arg(index).arg(page), nkApplet);
    }
    return AsNode(applet);
  }

  // The document's record of the applet `node` stands for; a node that stands for none
  // fails the test.
  const TNodeApplet& Record(TreeNode* node) {
    static const TNodeApplet none;
    const std::optional<PagePlace> place = window_->pageTree().PlaceOf(node);
    if (!place || !place->applet) {
      QTest::qFail("the node stands for no applet", __FILE__, __LINE__);
      return none;
    }
    return window_->document().applet({place->page, *place->applet}).applet;
  }
  // Changes the record of the applet `node` stands for, as the panel would.
  void Change(TreeNode* node, const std::function<void(TNodeApplet&)>& change) {
    const std::optional<PagePlace> place = window_->pageTree().PlaceOf(node);
    if (!place || !place->applet) return;
    TNodeApplet record = Record(node);
    change(record);
    window_->document().SetApplet({place->page, *place->applet}, record);
  }

  // The page tree as "caption[image]" lines, applets indented.
  QString Describe() {
    QStringList lines;
    for (int index = 0; index < pages()->topLevelItemCount(); ++index) {
      TreeNode* page = AsNode(pages()->topLevelItem(index));
      lines << QString("%1[%2]").arg(page->text(0)).arg(page->imageIndex());
      for (int child = 0; child < page->childCount(); ++child) {
        TreeNode* applet = AsNode(page->child(child));
        lines << QString("  %1[%2]").arg(applet->text(0)).arg(applet->imageIndex());
      }
    }
    return lines.join("\n");
  }
  // The panel as "key=value" lines.
  QString Panel() {
    QStringList rows;
    for (int position = 1; position <= properties().RowCount(); ++position) {
      rows << panel()->item(position - 1, 0)->text() + "=" + properties().Value(position);
    }
    return rows.join("\n");
  }

  // Sends a drag of `dragged` over the page tree's point `at`, and drops it when asked;
  // tells whether the page tree accepted it.
  bool Drag(TMyDragObject* dragged, QPoint at, bool drop) {
    QWidget* viewport = pages()->viewport();
    QDragEnterEvent enter(at, Qt::CopyAction, dragged, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &enter);
    if (!enter.isAccepted()) return false;
    QDragMoveEvent move(at, Qt::CopyAction, dragged, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &move);
    if (!drop) return move.isAccepted();
    QDropEvent dropEvent(QPointF(at), Qt::CopyAction, dragged, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &dropEvent);
    return dropEvent.isAccepted();
  }
  QPoint Center(QTreeWidgetItem* item) {
    if (item->treeWidget() == nullptr) return QPoint(-1, -1);  // a stand-in
    return item->treeWidget()->visualItemRect(item).center();
  }
  // The drag object the camera tree makes with the pointer over `item` (or a point).
  TMyDragObject* DragFromCameras(QPoint at) {
    // A move to where the pointer already is sends no event: step aside first.
    QTest::mouseMove(cameras()->viewport(), at + QPoint(1, 1));
    QTest::mouseMove(cameras()->viewport(), at);
    return window_->tvConfigurationStartDrag();
  }

 private:
  TreeNode* Missing(const QString& what, NodeKind kind) {
    QTest::qFail(qPrintable("the page tree has no " + what), __FILE__, __LINE__);
    standIns_.push_back(std::make_unique<TreeNode>(TNodeInfo{kind}));
    return standIns_.back().get();
  }

  testsupport::TemporaryFolder folder_{"wndmain_pages_test."};
  std::vector<std::unique_ptr<TreeNode>> standIns_;
  std::vector<RecordedMessage> messages_;
  std::deque<MessageAnswer> answers_;
  std::unique_ptr<TwndMain> window_;
};

}  // namespace

class WndMainPagesTest : public QObject {
  Q_OBJECT

 private slots:
  void ListsPagesWithTheirAppletsAndPictures() {
    Fixture fixture;
    // Not listed: the empty page, the text file, the foreign applet. Letter case counts
    // for binding: "вход" is no camera of 127.0.0.1.
    QCOMPARE(fixture.Describe(), QString::fromUtf8("a.htm[0]\n"
                                                   "  Entrance[1]\n"
                                                   "  Апплет0[2]\n"
                                                   "  Апплет1[2]\n"
                                                   "b.htm[0]\n"
                                                   "  Апплет0[1]\n"
                                                   "C.HTML[0]"));
    QCOMPARE(fixture.pages()->currentItem(), fixture.pages()->topLevelItem(0));
    QVERIFY(fixture.pages()->topLevelItem(1)->isExpanded());
    QCOMPARE(fixture.Panel(),
             QString::fromUtf8("Путь расположения=") + fixture.WebRoot() + "/a.htm");
    QCOMPARE(fixture.properties().Kind(1), RowKind::kReadOnly);

    const TNodeApplet& entrance = fixture.Record(fixture.Applet(0, 0));
    QCOMPARE(entrance.Sender, std::string("\xC2\xF5\xEE\xE4"));
    QVERIFY(entrance.Statistic);
    QVERIFY(!entrance.AnonymousAccess);  // "TRUE" is not "true"
  }

  void AppletRowsAllowWhatTheyShould() {
    Fixture fixture;
    fixture.pages()->setCurrentItem(fixture.Applet(0, 0));
    QCOMPARE(fixture.Panel(), QString::fromUtf8("Адрес сервера=127.0.0.1\n"
                                                "Передатчик=Вход\n"
                                                "Отображать статистику=Да\n"
                                                "Полноэкранный режим=Нет\n"
                                                "Анонимный доступ=Нет\n"
                                                "Ширина окна=352\n"
                                                "Высота окна=288"));
    QVERIFY(!fixture.window().findChild<QAction*>("acSetCredent")->isEnabled());
    const RowKind kinds[] = {RowKind::kReadOnly, RowKind::kReadOnly, RowKind::kPickList,
                             RowKind::kPickList, RowKind::kPickList, RowKind::kFreeText,
                             RowKind::kFreeText};
    for (int position = 1; position <= 7; ++position) {
      QCOMPARE(fixture.properties().Kind(position), kinds[position - 1]);
      const bool editable =
          fixture.panel()->item(position - 1, 1)->flags().testFlag(Qt::ItemIsEditable);
      QCOMPARE(editable, position > 2);
      QVERIFY(!fixture.panel()->item(position - 1, 0)->flags().testFlag(Qt::ItemIsEditable));
    }

    // A switch is chosen from a list that takes no typing.
    fixture.panel()->editItem(fixture.panel()->item(2, 1));
    auto* list = fixture.panel()->findChild<QComboBox*>();
    QVERIFY(list != nullptr);
    QVERIFY(!list->isEditable());
    QCOMPARE(list->count(), 2);
    list->setCurrentIndex(1);
    emit list->activated(1);
    QCOMPARE(fixture.properties().Value(AppletRow::kStatistic), QString::fromUtf8("Нет"));
    QVERIFY(!fixture.Record(fixture.Applet(0, 0)).Statistic);
    QVERIFY(fixture.applyEnabled());
  }

  // A size is an integer greater than 0, stored in plain decimal as browsers read it;
  // anything else is refused with a message that says why, and the panel keeps the focus.
  void SizesMustBePositiveIntegers() {
    Fixture fixture;
    TreeNode* applet = fixture.Applet(0, 0);
    fixture.pages()->setCurrentItem(applet);
    const QString notInteger = QString::fromUtf8("Ожидается целочисленый параметр");
    const QString notPositive = QString::fromUtf8("Ширина окна должна быть больше нуля.");
    struct Case {
      const char* typed;
      QString message;     // empty: accepted
      const char* stored;  // what the record takes when accepted
    } const cases[] = {{"3a0", notInteger, ""}, {"$140", "", "320"},     {"0x10", "", "16"},
                       {" 7", "", "7"},         {"+010", "", "10"},      {"1 ", notInteger, ""},
                       {"0", notPositive, ""},  {"-5", notPositive, ""}, {"$0", notPositive, ""}};
    for (const Case& test : cases) {
      fixture.window().ShowProperties(applet);
      fixture.messages().clear();
      const std::string before = fixture.Record(applet).Width;
      fixture.properties().SetValue(AppletRow::kWidth, test.typed);
      if (test.message.isEmpty()) {
        QCOMPARE(fixture.Record(applet).Width, std::string(test.stored));
        QVERIFY2(fixture.messages().empty(), test.typed);
      } else {
        QCOMPARE(fixture.Record(applet).Width, before);
        QCOMPARE(fixture.messages().size(), size_t{1});
        QCOMPARE(fixture.messages()[0].text, test.message);
        QCOMPARE(fixture.messages()[0].caption, QString::fromUtf8("Ошибка"));
        QVERIFY(fixture.messages()[0].icon == MessageIcon::kWarning);
        QCOMPARE(fixture.window().focusWidget(), static_cast<QWidget*>(fixture.panel()));
      }
    }
  }

  // Moving through the property table, with its cursor or over a pick list left open,
  // changes no value; a switch changes only on a key that chooses.
  void MovingThroughThePanelChangesNothing() {
    Fixture fixture;
    QVERIFY(QTest::qWaitForWindowActive(&fixture.window()));
    TreeNode* entrance = fixture.Applet(0, 0);
    fixture.pages()->setCurrentItem(entrance);
    const QString shown = fixture.Panel();
    fixture.panel()->setFocus();
    fixture.panel()->setCurrentCell(0, 0);
    const auto press = [](Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
      QTest::keyClick(QApplication::focusWidget(), key, modifiers);
    };
    std::vector<Qt::Key> moves;
    for (const Qt::Key across : {Qt::Key_Right, Qt::Key_Left}) {
      moves.push_back(across);
      moves.insert(moves.end(), 7, Qt::Key_Down);
      moves.insert(moves.end(), 7, Qt::Key_Up);
      moves.insert(moves.end(), {Qt::Key_PageDown, Qt::Key_PageUp, Qt::Key_End, Qt::Key_Home});
    }
    for (const Qt::Key key : moves) {
      press(key);
      QVERIFY2(fixture.Panel() == shown, qPrintable(QKeySequence(key).toString()));
      QVERIFY(fixture.panel()->findChild<QComboBox*>() == nullptr);
    }
    QVERIFY(!fixture.applyEnabled());

    // A pick list opened and closed without a choice keeps its value under the arrows,
    // which move on through the table.
    const int statistic = static_cast<int>(AppletRow::kStatistic);
    fixture.panel()->setCurrentCell(statistic, 1);
    press(Qt::Key_F2);
    auto* list = fixture.PanelEditor<QComboBox>();
    QVERIFY(list != nullptr);
    QVERIFY(list->view()->isVisible());
    list->hidePopup();
    for (const Qt::Key key : {Qt::Key_Down, Qt::Key_Up, Qt::Key_Up, Qt::Key_PageDown}) {
      list->setFocus();
      press(key);
      QCOMPARE(fixture.Panel(), shown);
    }
    press(Qt::Key_Tab);  // and Tab leaves the table
    QCOMPARE(QApplication::focusWidget()->objectName(), QString("btnSave"));
    QVERIFY(!fixture.applyEnabled());

    // What chooses: Space, the first letter, a choice in the opened list.
    fixture.panel()->setFocus();
    const struct {
      Qt::Key key;
      QString text;
      const char* expected;
    } choices[] = {{Qt::Key_Space, " ", "Нет"},
                   {Qt::Key_Space, " ", "Да"},
                   {Qt::Key_N, "n", "Нет"},
                   {static_cast<Qt::Key>(u'Д'), QString::fromUtf8("д"), "Да"}};
    for (const auto& choice : choices) {
      fixture.panel()->setCurrentCell(statistic, 0);
      QTest::sendKeyEvent(QTest::Click, fixture.panel(), choice.key, choice.text, Qt::NoModifier);
      QCOMPARE(fixture.properties().Value(AppletRow::kStatistic),
               QString::fromUtf8(choice.expected));
      QCOMPARE(fixture.Record(entrance).Statistic, QByteArray(choice.expected) == "Да");
      QCOMPARE(fixture.applyEnabled(), !fixture.Record(entrance).Statistic);
    }
    fixture.panel()->setCurrentCell(static_cast<int>(AppletRow::kFullScreen), 1);
    press(Qt::Key_Down, Qt::AltModifier);
    list = fixture.PanelEditor<QComboBox>();
    QVERIFY(list != nullptr && list->view()->isVisible());
    list->setCurrentIndex(0);
    emit list->activated(0);
    QVERIFY(fixture.Record(entrance).FullScreen);

    // A click on a switch's value opens its list, and chooses nothing yet.
    const int anonymous = static_cast<int>(AppletRow::kAnonymousAccess);
    const QString before = fixture.Panel();
    QTest::mouseClick(
        fixture.panel()->viewport(), Qt::LeftButton, {},
        fixture.panel()->visualItemRect(fixture.panel()->item(anonymous, 1)).center());
    list = fixture.PanelEditor<QComboBox>();
    QVERIFY(list != nullptr && list->view()->isVisible());
    QCOMPARE(fixture.panel()->currentRow(), anonymous);
    QCOMPARE(fixture.Panel(), before);
    QVERIFY(fixture.messages().empty());
  }

  // A size refused as typed is told once; the row keeps the text, as the current cell,
  // until it is mended. Asking to leave the applet tells it again.
  void ARefusedSizeIsToldOnceOnItsRow() {
    Fixture fixture;
    QVERIFY(QTest::qWaitForWindowActive(&fixture.window()));
    TreeNode* entrance = fixture.Applet(0, 0);
    fixture.pages()->setCurrentItem(entrance);
    const int width = static_cast<int>(AppletRow::kWidth);
    // Typed on the row's key, the text goes to its value: the first key opens the editor.
    const auto type = [&](const QString& text) {
      fixture.panel()->setFocus();
      fixture.panel()->setCurrentCell(width, 0);
      for (const QChar letter : text) {
        QTest::keyClick(QApplication::focusWidget(), letter.toLatin1());
      }
      QVERIFY(fixture.PanelEditor<QLineEdit>() != nullptr);
      QTest::keyClick(fixture.PanelEditor<QLineEdit>(), Qt::Key_Return);
      QApplication::processEvents();
    };
    type("3a0");
    QCOMPARE(fixture.messages().size(), size_t{1});
    // The message as the administrators know it, "целочисленый" with one "н".
    QCOMPARE(fixture.messages()[0].text, QString::fromUtf8("Ожидается целочисленый параметр"));

    QCOMPARE(fixture.messages()[0].caption, QString::fromUtf8("Ошибка"));
    QVERIFY(fixture.messages()[0].icon == MessageIcon::kWarning);
    QCOMPARE(fixture.panel()->currentRow(), width);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(fixture.panel()));
    QCOMPARE(fixture.properties().Value(AppletRow::kWidth), QString("3a0"));

    // Moving, and the panel committing again for another value, tell nothing more.
    for (const Qt::Key key :
         {Qt::Key_Down, Qt::Key_Up, Qt::Key_Up, Qt::Key_Up, Qt::Key_Up, Qt::Key_Space}) {
      QTest::keyClick(QApplication::focusWidget(), key);
    }
    QCOMPARE(fixture.properties().Value(AppletRow::kStatistic), QString::fromUtf8("Нет"));
    QCOMPARE(fixture.messages().size(), size_t{1});
    QCOMPARE(fixture.properties().Value(AppletRow::kWidth), QString("3a0"));
    QCOMPARE(fixture.Record(entrance).Width, std::string("352"));

    // Leaving the applet is refused with the message again.
    fixture.pages()->setCurrentItem(fixture.Applet(0, 1));
    QCOMPARE(fixture.pages()->currentItem(), static_cast<QTreeWidgetItem*>(entrance));
    QCOMPARE(fixture.messages().size(), size_t{2});
    QCOMPARE(fixture.panel()->currentRow(), width);

    // A hexadecimal size is an integer: taken, with the switch changed meanwhile.
    type("0x10");
    QCOMPARE(fixture.messages().size(), size_t{2});
    QCOMPARE(ConvertInteger(fixture.Record(entrance).Width), std::optional<int32_t>(16));
    QVERIFY(!fixture.Record(entrance).Statistic);
    QVERIFY(fixture.applyEnabled());
  }

  void EmptiedWidthKeepsThePageTreeButNotTheCameraTree() {
    Fixture fixture;
    TreeNode* applet = fixture.Applet(0, 0);
    fixture.pages()->setCurrentItem(applet);
    fixture.properties().SetValue(AppletRow::kWidth, "");
    QVERIFY(fixture.messages().empty());  // from the panel an empty size is only dropped

    // Another node of the page tree: refused with the message, the applet stays selected.
    fixture.pages()->setCurrentItem(fixture.Applet(0, 1));
    QCOMPARE(fixture.pages()->currentItem(), static_cast<QTreeWidgetItem*>(applet));
    QCOMPARE(fixture.messages().size(), size_t{1});
    QCOMPARE(fixture.messages()[0].text, QString::fromUtf8("Ожидается целочисленый параметр"));
    QVERIFY(fixture.pages()->selectedItems() == QList<QTreeWidgetItem*>{applet});

    // The camera tree takes the focus: the empty width is dropped silently.
    fixture.messages().clear();
    QFocusEvent focusIn(QEvent::FocusIn);
    QApplication::sendEvent(fixture.cameras(), &focusIn);
    QVERIFY(fixture.messages().empty());
    QCOMPARE(fixture.Record(applet).Width, std::string("352"));
    QVERIFY(fixture.window().PanelNode()->kind() == nkServer);  // the camera tree's server
  }

  void AnonymousAccessNeedsTheServersAccount() {
    Fixture fixture;
    // Loaded with anonymous access on, its server has no account: the first commit that
    // reaches it turns the switch off, with the message.
    TreeNode* withoutAccount = fixture.Applet(1, 0);
    fixture.pages()->setCurrentItem(withoutAccount);
    QCOMPARE(fixture.properties().Value(AppletRow::kAnonymousAccess), QString::fromUtf8("Да"));
    fixture.pages()->setCurrentItem(fixture.Page(1));
    QCOMPARE(fixture.messages().size(), size_t{1});
    QCOMPARE(fixture.messages()[0].text,
             QString::fromUtf8("Необходимо указать логин и пароль для ан") + QChar('o') +
                 QString::fromUtf8("нимного доступа"));
    QCOMPARE(fixture.messages()[0].caption, QString::fromUtf8("Ошибка"));
    QVERIFY(fixture.messages()[0].icon == MessageIcon::kWarning);
    QVERIFY(!fixture.Record(withoutAccount).AnonymousAccess);
    QCOMPARE(fixture.pages()->currentItem(), static_cast<QTreeWidgetItem*>(fixture.Page(1)));

    // A server with login and password takes anonymous access.
    fixture.messages().clear();
    TreeNode* withAccount = fixture.Applet(0, 0);
    fixture.pages()->setCurrentItem(withAccount);
    fixture.properties().SetValue(AppletRow::kAnonymousAccess, QString::fromUtf8("Да"));
    QVERIFY(fixture.messages().empty());
    QVERIFY(fixture.Record(withAccount).AnonymousAccess);
  }

  void FocusStaysOnThePanelAfterTheAccountWarning() {
    Fixture fixture;
    fixture.ShowRealMessageBoxes();
    QApplication::setActiveWindow(&fixture.window());
    TreeNode* withoutAccount = fixture.Applet(1, 0);  // anonymous access on, no account
    fixture.pages()->setFocus();
    fixture.pages()->setCurrentItem(withoutAccount);

    // Choosing a switch from its list commits the applet, which brings the warning.
    fixture.panel()->setFocus();
    fixture.panel()->setCurrentCell(static_cast<int>(AppletRow::kStatistic), 1);
    fixture.panel()->editItem(fixture.panel()->currentItem());
    auto* list = fixture.panel()->findChild<QComboBox*>();
    QVERIFY(list != nullptr);
    list->setFocus();
    list->setCurrentIndex(0);
    emit list->activated(0);
    QTest::qWait(300);

    QCOMPARE(fixture.messages().size(), size_t{1});
    QCOMPARE(fixture.window().PanelNode(), withoutAccount);
    QCOMPARE(fixture.Panel().count('\n'), 6);  // the applet's seven rows
    QCOMPARE(fixture.properties().Value(AppletRow::kAnonymousAccess), QString::fromUtf8("Нет"));
    // The control that has the focus once the window is active again.
    QCOMPARE(fixture.window().focusWidget(), static_cast<QWidget*>(fixture.panel()));
    QCOMPARE(fixture.panel()->currentRow(), static_cast<int>(AppletRow::kAnonymousAccess));
    QVERIFY(fixture.Record(withoutAccount).Statistic);
    QVERIFY(!fixture.Record(withoutAccount).AnonymousAccess);
  }

  void DraggingACameraOntoAnAppletBindsIt() {
    Fixture fixture;
    QTreeWidgetItem* yard = fixture.cameras()->topLevelItem(0)->child(1);
    TreeNode* unbound = fixture.Applet(0, 2);
    const TNodeApplet before = fixture.Record(unbound);

    TMyDragObject* dragged = fixture.DragFromCameras(fixture.Center(yard));
    QCOMPARE(dragged->Server, QString("127.0.0.1"));
    QCOMPARE(dragged->Sender, QString("Yard"));
    QVERIFY(fixture.Drag(dragged, fixture.Center(unbound), /*drop=*/true));

    QCOMPARE(fixture.Record(unbound).Server, std::string("127.0.0.1"));
    QCOMPARE(fixture.Record(unbound).Sender, std::string("Yard"));
    QCOMPARE(fixture.Record(unbound).Width, before.Width);
    QCOMPARE(fixture.Record(unbound).AnonymousAccess, before.AnonymousAccess);
    QCOMPARE(unbound->text(0), QString::fromUtf8("Апплет1"));
    QCOMPARE(unbound->imageIndex(), int{kBoundAppletImage});
    QCOMPARE(fixture.pages()->currentItem(), static_cast<QTreeWidgetItem*>(unbound));
    QCOMPARE(fixture.properties().Value(AppletRow::kServer), QString("127.0.0.1"));
    QCOMPARE(fixture.properties().Value(AppletRow::kSender), QString("Yard"));
    QVERIFY(fixture.applyEnabled());
    delete dragged;
  }

  // Whatever the panel showed before, a drop selects the applet it binds, and the panel's
  // edits then go to that applet only.
  void ADropSelectsTheAppletItBinds() {
    Fixture fixture;
    TreeNode* first = fixture.Applet(0, 0);
    TreeNode* dropped = fixture.Applet(0, 2);
    fixture.pages()->setCurrentItem(first);
    const TNodeApplet firstBefore = fixture.Record(first);
    std::unique_ptr<TMyDragObject> yard(
        fixture.DragFromCameras(fixture.Center(fixture.cameras()->topLevelItem(0)->child(1))));
    QFocusEvent focusIn(QEvent::FocusIn);
    QApplication::sendEvent(fixture.cameras(), &focusIn);  // the panel shows a server now
    QVERIFY(fixture.window().PanelNode()->kind() == nkServer);

    QVERIFY(fixture.Drag(yard.get(), fixture.Center(dropped), /*drop=*/true));
    QCOMPARE(fixture.pages()->currentItem(), static_cast<QTreeWidgetItem*>(dropped));
    QCOMPARE(fixture.window().PanelNode(), dropped);

    fixture.properties().SetValue(AppletRow::kStatistic, QString::fromUtf8("Да"));
    QVERIFY(fixture.Record(dropped).Statistic);
    QCOMPARE(fixture.Record(dropped).Sender, std::string("Yard"));
    QVERIFY(fixture.Record(first) == firstBefore);

    // An applet whose panel values are refused keeps the selection: nothing is bound.
    fixture.properties().SetValue(AppletRow::kWidth, "3a0");
    fixture.messages().clear();
    TreeNode* other = fixture.Applet(1, 0);
    const TNodeApplet otherBefore = fixture.Record(other);
    QVERIFY(!fixture.Drag(yard.get(), fixture.Center(other), /*drop=*/true));
    QCOMPARE(fixture.pages()->currentItem(), static_cast<QTreeWidgetItem*>(dropped));
    QCOMPARE(fixture.window().PanelNode(), dropped);
    QVERIFY(fixture.Record(other) == otherBefore);
    QCOMPARE(fixture.messages().size(), size_t{1});
    QCOMPARE(fixture.messages()[0].text, QString::fromUtf8("Ожидается целочисленый параметр"));
  }

  // Binding an applet with anonymous access to a camera of a server without login and
  // password warns at once, naming the server; any other binding says nothing.
  void BindingWarnsOfAServerWithoutAccount() {
    Fixture fixture;
    QTreeWidgetItem* store = fixture.cameras()->topLevelItem(1)->child(0);  // no account
    TreeNode* anonymous = fixture.Applet(0, 1);                             // anonymous on
    std::unique_ptr<TMyDragObject> dragged(fixture.DragFromCameras(fixture.Center(store)));
    QVERIFY(fixture.Drag(dragged.get(), fixture.Center(anonymous), /*drop=*/true));
    QCOMPARE(fixture.Record(anonymous).Server, std::string("192.0.2.10"));
    QCOMPARE(fixture.messages().size(), size_t{1});
    QCOMPARE(fixture.messages()[0].text,
             QString::fromUtf8("У сервера «192.0.2.10» не указаны логин и пароль для анонимного "
                               "доступа: апплет «Апплет0» не сможет показывать камеру, пока они "
                               "не указаны или анонимный доступ не выключен."));
    QCOMPARE(fixture.messages()[0].caption, fixture.window().windowTitle());
    QVERIFY(fixture.messages()[0].icon == MessageIcon::kWarning);

    const struct {
      TreeNode* applet;
      const char* server;
      const char* camera;
    } silent[] = {
        {anonymous, "127.0.0.1", "Yard"},               // a server with its account
        {fixture.Applet(0, 2), "192.0.2.10", "Склад"},  // anonymous access off
    };
    for (const auto& bind : silent) {
      fixture.messages().clear();
      fixture.window().SetDialogRunner([&](QDialog& dialog) {
        return static_cast<TwndBind&>(dialog).Choose(bind.server, QString::fromUtf8(bind.camera))
                   ? int{QDialog::Accepted}
                   : int{QDialog::Rejected};
      });
      fixture.pages()->setCurrentItem(bind.applet);
      fixture.window().findChild<QAction*>("acBindApplet")->trigger();
      QCOMPARE(fixture.Record(bind.applet).Server, std::string(bind.server));
      QVERIFY2(fixture.messages().empty(), bind.server);
    }
  }

  void RefusesEveryOtherDrop() {
    Fixture fixture;
    TreeNode* applet = fixture.Applet(0, 2);
    const QPoint onApplet = fixture.Center(applet);
    QTreeWidgetItem* camera = fixture.cameras()->topLevelItem(0)->child(0);
    QTreeWidgetItem* server = fixture.cameras()->topLevelItem(0);

    std::unique_ptr<TMyDragObject> fromServer(fixture.DragFromCameras(fixture.Center(server)));
    std::unique_ptr<TMyDragObject> fromEmptySpace(fixture.DragFromCameras(QPoint(5, 500)));
    std::unique_ptr<TMyDragObject> fromCamera(fixture.DragFromCameras(fixture.Center(camera)));
    TMyDragObject appletOntoApplet;  // what a drag inside the page tree carries
    QMimeData foreign;
    foreign.setText("text from another program");

    QVERIFY(!fixture.Drag(fromServer.get(), onApplet, true));
    QVERIFY(!fixture.Drag(fromEmptySpace.get(), onApplet, true));
    QVERIFY(!fixture.Drag(&appletOntoApplet, onApplet, true));
    QVERIFY(!fixture.Drag(fromCamera.get(), fixture.Center(fixture.Page(0)), true));
    QVERIFY(!fixture.Drag(fromCamera.get(), QPoint(5, 500), true));
    QDragEnterEvent enter(onApplet, Qt::CopyAction, &foreign, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(fixture.pages()->viewport(), &enter);
    QVERIFY(!enter.isAccepted());

    QCOMPARE(fixture.Record(applet).Server, std::string());
    QCOMPARE(applet->imageIndex(), int{kUnboundAppletImage});
    QVERIFY(fixture.Drag(fromCamera.get(), onApplet, /*drop=*/false));  // and this one would do
  }

  void SaveWritesOnlyTheChangedValues() {
    Fixture fixture;
    TreeNode* entrance = fixture.Applet(0, 0);
    fixture.pages()->setCurrentItem(entrance);
    fixture.properties().SetValue(AppletRow::kWidth, "$140");
    fixture.properties().SetValue(AppletRow::kFullScreen, QString::fromUtf8("Да"));
    std::unique_ptr<TMyDragObject> dragged(
        fixture.DragFromCameras(fixture.Center(fixture.cameras()->topLevelItem(0)->child(1))));
    QVERIFY(fixture.Drag(dragged.get(), fixture.Center(fixture.Applet(0, 2)), true));
    // An emptied caption is saved as an empty name.
    QVERIFY(testsupport::RenameLabel(fixture.pages(), entrance, ""));
    const std::string pageB = fixture.Read("www/b.htm");
    fixture.ClickApply();
    QVERIFY(fixture.messages().empty());

    // Only the tokens of the changed values differ; "TRUE", which reads as "Нет", stays
    // as the page has it, and so does the unnamed applet's caption.
    const std::u16string saved = testsupport::UnitsOf(fixture.Read("www/a.htm"));
    std::u16string expected = kPageA;
    for (const auto& [from, to] : std::initializer_list<std::pair<std::u16string, std::u16string>>{
             {u"name=\"Entrance\" width=\"352\"", u"name=\"\" width=\"320\""},
             {u"\"is_full_screen\" value=\"false\"", u"\"is_full_screen\" value=\"true\""},
             {u"<PARAM name=\"server\" value=\"\"><PARAM name=\"sender\" value=\"\">",
              u"<PARAM name=\"server\" value=\"127.0.0.1\"><PARAM name=\"sender\" "
              u"value=\"Yard\">"}}) {
      expected.replace(expected.find(from), from.size(), to);
    }
    QCOMPARE(testsupport::Printable(saved), testsupport::Printable(expected));
    QCOMPARE(fixture.Read("www/b.htm"), pageB);
    QCOMPARE(fixture.Read("config/ini/stream.ini"), kStreamIni);
  }

  // A value no quoting can hold and an item the page lacks are reported on save; the
  // applets then show what the page holds.
  void ValuesAPageCannotTakeAreReportedAndLeft() {
    Fixture fixture;
    TreeNode* entrance = fixture.Applet(0, 0);
    TreeNode* lowerCase = fixture.Applet(0, 1);  // carries no statistic PARAM
    QVERIFY(testsupport::RenameLabel(fixture.pages(), entrance, "it's \"x\""));
    fixture.Change(lowerCase, [](TNodeApplet& applet) { applet.Statistic = true; });
    fixture.window().btnApplyClick();

    QCOMPARE(fixture.messages().size(), size_t{1});
    QCOMPARE(fixture.messages()[0].caption,
             QString::fromUtf8("Не все значения записаны в страницу"));
    QVERIFY2(fixture.messages()[0].text.startsWith(
                 QString::fromUtf8("Не все значения записаны в страницу ") + fixture.WebRoot() +
                 "/a.htm:"),
             qPrintable(fixture.messages()[0].text));
    QVERIFY2(fixture.messages()[0].text.contains(QString::fromUtf8(
                 "Апплет «it's \"x\"»: значение «it's \"x\"» параметра «имя» нельзя записать")),
             qPrintable(fixture.messages()[0].text));
    QVERIFY2(fixture.messages()[0].text.contains(
                 QString::fromUtf8("Апплет «Апплет0»: в странице нет параметра «статистика»")),
             qPrintable(fixture.messages()[0].text));
    QCOMPARE(fixture.Read("www/a.htm"), testsupport::PageBytesOf(kPageA));
    QCOMPARE(entrance->text(0), QString("Entrance"));
    QVERIFY(!fixture.Record(lowerCase).Statistic);
    QVERIFY(!fixture.window().HasUnsavedChanges());
  }

  // A page deleted by another program is skipped with a note; its changes stay on show,
  // and the other pages are saved.
  void PagesDeletedOutsideAreSkippedAndTheOthersSaved() {
    Fixture fixture;
    fixture.Change(fixture.Applet(0, 1), [](TNodeApplet& applet) { applet.Width = "1"; });
    fixture.Change(fixture.Applet(1, 0), [](TNodeApplet& applet) { applet.Width = "2"; });
    std::filesystem::remove(fixture.Path("www/a.htm"));
    fixture.window().btnApplyClick();
    QCOMPARE(fixture.messages().size(), size_t{1});
    QCOMPARE(fixture.messages()[0].caption,
             QString::fromUtf8("Страница удалена другой программой"));
    // The file is named in the text itself.
    QVERIFY2(fixture.messages()[0].text.contains(fixture.WebRoot() + "/a.htm"),
             qPrintable(fixture.messages()[0].text));
    QVERIFY(fixture.messages()[0].icon == MessageIcon::kWarning);
    QCOMPARE(fixture.Record(fixture.Applet(0, 1)).Width, std::string("1"));
    QVERIFY(!fixture.pages()->topLevelItem(0)->toolTip(0).isEmpty());
    // b.htm is saved.
    QCOMPARE(testsupport::Printable(testsupport::UnitsOf(fixture.Read("www/b.htm"))),
             testsupport::Printable(
                 std::u16string(kPageB).replace(kPageB.find(u"\"640\""), 5, u"\"2\"")));
    // Nothing left that a save could write: Готово closes without asking.
    QVERIFY(!fixture.applyEnabled());
    fixture.messages().clear();
    fixture.window().btnSaveClick();
    QVERIFY(!fixture.window().isVisible());
  }

  void AddPagesRefusesAPathAlreadyInTheTree() {
    Fixture fixture;
    fixture.Write("d.htm", testsupport::PageBytesOf(kPageB));
    const QString known = fixture.WebRoot() + "/a.htm";
    const QString outside = QString::fromStdString(fixture.Path("d.htm"));
    fixture.window().SetPageChooser([&] { return QStringList{known, outside}; });
    fixture.window().findChild<QAction*>("acAddHTMLFiles")->trigger();

    QCOMPARE(fixture.messages().size(), size_t{1});
    QCOMPARE(fixture.messages()[0].caption,
             QString::fromUtf8("Такой файл уже существует и не будет добавлен"));
    QCOMPARE(fixture.messages()[0].text,
             QString::fromUtf8("Страница %1 уже есть в списке и не будет добавлена.").arg(known));
    QVERIFY(fixture.messages()[0].icon == MessageIcon::kWarning);
    QCOMPARE(fixture.pages()->topLevelItemCount(), 4);
    QCOMPARE(fixture.Page(3)->text(0), QString("d.htm"));
    QCOMPARE(fixture.Page(3)->childCount(), 1);
    QCOMPARE(fixture.pages()->currentItem(), static_cast<QTreeWidgetItem*>(fixture.Page(3)));
    QCOMPARE(fixture.Panel(), QString::fromUtf8("Путь расположения=") + outside);

    // The page from outside the web root is remembered once a save went through with it,
    // and is there again at the next start.
    const auto pagesAtNextStart = [&] {
      TwndMain again(fixture.WebRoot(), QString::fromStdString(fixture.Path("config")));
      again.SetMessageSeam(std::make_unique<RecordingSeam>(&fixture.messages()));
      again.FormActivate();
      QStringList names;
      for (int index = 0; index < again.pageTree().topLevelItemCount(); ++index) {
        names << again.pageTree().topLevelItem(index)->text(0);
      }
      return names.join(' ');
    };
    QCOMPARE(pagesAtNextStart(), QString("a.htm b.htm C.HTML"));
    QVERIFY(fixture.applyEnabled());
    fixture.ClickApply();
    QVERIFY(!fixture.applyEnabled());
    QCOMPARE(pagesAtNextStart(), QString("a.htm b.htm C.HTML d.htm"));

    // Cancelling the dialog changes nothing.
    fixture.window().SetPageChooser([] { return QStringList(); });
    fixture.window().findChild<QAction*>("acAddHTMLFiles")->trigger();
    QVERIFY(!fixture.applyEnabled());

    // Delete takes the page out of the tree, its file stays; once saved, it is forgotten.
    fixture.pages()->setCurrentItem(fixture.Page(3));
    fixture.pages()->setFocus();
    QTest::keyClick(fixture.pages(), Qt::Key_Delete);
    QCOMPARE(fixture.pages()->topLevelItemCount(), 3);
    QVERIFY(std::filesystem::exists(fixture.Path("d.htm")));
    QVERIFY(fixture.applyEnabled());
    fixture.ClickApply();
    QCOMPARE(pagesAtNextStart(), QString("a.htm b.htm C.HTML"));
  }

  // Renaming or deleting a camera or server asks whether its applets follow; the
  // pictures always show the camera tree as it is.
  void BindingsFollowRenamedAndDeletedCameras() {
    Fixture fixture;
    TreeNode* entrance = fixture.Applet(0, 0);   // 127.0.0.1, Вход
    TreeNode* lowerCase = fixture.Applet(0, 1);  // 127.0.0.1, вход: no camera of the tree
    TreeNode* store = fixture.Applet(1, 0);      // 192.0.2.10, Склад
    QTreeWidgetItem* server = fixture.cameras()->topLevelItem(0);

    QVERIFY(testsupport::RenameLabel(fixture.cameras(), server->child(0), "Gate"));
    QCOMPARE(fixture.messages().size(), size_t{1});
    QCOMPARE(fixture.messages()[0].text,
             QString::fromUtf8("Апплетов, привязанных к камере «Вход»: 1 (страниц: 1).\n"
                               "Привязать их к камере «Gate»?"));
    QVERIFY(fixture.messages()[0].icon == MessageIcon::kQuestion);
    QCOMPARE(fixture.Record(entrance).Sender, std::string("Gate"));
    QCOMPARE(entrance->imageIndex(), int{kBoundAppletImage});
    QCOMPARE(fixture.Record(lowerCase).Sender, std::string("\xE2\xF5\xEE\xE4"));

    // Нет: the applets keep the old address, which no server has now.
    fixture.answers().push_back(MessageAnswer::kNo);
    QVERIFY(testsupport::RenameLabel(fixture.cameras(), server, "10.0.0.1"));
    QCOMPARE(fixture.messages().size(), size_t{2});
    QCOMPARE(fixture.messages()[1].text,
             QString::fromUtf8("Апплетов, привязанных к серверу «127.0.0.1»: 2 (страниц: 1).\n"
                               "Привязать их к серверу «10.0.0.1»?"));
    QCOMPARE(fixture.Record(entrance).Server, std::string("127.0.0.1"));
    QCOMPARE(entrance->imageIndex(), int{kUnboundAppletImage});
    // Renaming it back binds them again, without a question: nothing is bound to it.
    QVERIFY(testsupport::RenameLabel(fixture.cameras(), server, "127.0.0.1"));
    QCOMPARE(fixture.messages().size(), size_t{2});
    QCOMPARE(entrance->imageIndex(), int{kBoundAppletImage});

    // Deleting a camera unbinds its applets when the answer is Да.
    fixture.cameras()->setCurrentItem(fixture.cameras()->topLevelItem(1)->child(0));
    fixture.window().findChild<QAction*>("acConfDelete")->trigger();
    QCOMPARE(fixture.messages().size(), size_t{3});
    QCOMPARE(fixture.messages()[2].text,
             QString::fromUtf8("Апплетов, привязанных к удалённой камере «Склад»: 1 (страниц: 1).\n"
                               "Отвязать их?"));
    QCOMPARE(fixture.Record(store).Server, std::string());
    QCOMPARE(fixture.Record(store).Sender, std::string());
    QCOMPARE(store->imageIndex(), int{kUnboundAppletImage});

    // An applet's context menu unbinds it.
    fixture.pages()->setCurrentItem(entrance);
    emit fixture.pages()->customContextMenuRequested(fixture.Center(entrance));
    QAction* unbind = fixture.window().findChild<QAction*>("acUnbindApplet");
    QVERIFY(fixture.InMenu("pmHTML", unbind));
    unbind->trigger();
    QCOMPARE(fixture.Record(entrance).Server, std::string());
    QCOMPARE(fixture.Panel().section('\n', 0, 1), QString::fromUtf8("Адрес сервера=\nПередатчик="));
    QCOMPARE(entrance->imageIndex(), int{kUnboundAppletImage});

    fixture.ClickApply();
    const std::u16string pageB = testsupport::UnitsOf(fixture.Read("www/b.htm"));
    QVERIFY(pageB.find(u"<PARAM name=\"server\" value=\"\"><PARAM name=\"sender\" value=\"\">") !=
            std::u16string::npos);
  }

  // A text that stream.ini or the pages cannot keep is refused where it is typed.
  void TextsTheFilesCannotKeepAreRefused() {
    Fixture fixture;
    QTreeWidgetItem* yard = fixture.cameras()->topLevelItem(0)->child(1);
    QVERIFY(testsupport::RenameLabel(fixture.cameras(), yard, QString::fromUtf8("Yard中")));
    QCOMPARE(yard->text(0), QString("Yard"));
    QCOMPARE(fixture.messages().size(), size_t{1});
    QVERIFY2(fixture.messages()[0].text.contains(QString::fromUtf8("«中» (U+4E2D)")),
             qPrintable(fixture.messages()[0].text));
    QVERIFY(testsupport::RenameLabel(fixture.cameras(), yard, "Yard "));
    QCOMPARE(yard->text(0), QString("Yard"));
    QCOMPARE(fixture.messages().size(), size_t{2});

    TreeNode* entrance = fixture.Applet(0, 0);
    QVERIFY(testsupport::RenameLabel(fixture.pages(), entrance, QString::fromUtf8("Вход 😀")));
    QCOMPARE(entrance->text(0), QString("Entrance"));
    QCOMPARE(fixture.messages().size(), size_t{3});

    fixture.pages()->setCurrentItem(entrance);
    fixture.properties().SetValue(AppletRow::kWidth, QString::fromUtf8("3中"));
    QCOMPARE(fixture.messages().size(), size_t{4});
    QCOMPARE(fixture.Record(entrance).Width, std::string("352"));
    QCOMPARE(fixture.properties().Value(AppletRow::kWidth), QString("352"));

    // The credentials dialog: an account the file cannot keep leaves the old one.
    fixture.cameras()->setCurrentItem(fixture.cameras()->topLevelItem(0));
    fixture.window().SetDialogRunner([&](QDialog&) {
      fixture.window().credentials().SetCredentials(QString::fromUtf8("gu中"), "pw");
      return int{QDialog::Accepted};
    });
    fixture.window().findChild<QAction*>("acSetCredent")->trigger();
    QCOMPARE(fixture.window().credentials().windowTitle(),
             QString::fromUtf8("Анонимный доступ к серверу 127.0.0.1"));
    QCOMPARE(fixture.messages().size(), size_t{5});
    QCOMPARE(fixture.window().document().servers()[0].Login, std::string("guest"));
  }

  // The window starts at the classic size and grows; the panel always shows an applet's
  // seven rows; a name cut short has its whole text in a tooltip.
  void WindowGrowsAndShowsWholeNames() {
    Fixture fixture;
    const QSize first = fixture.window().size();
    QVERIFY(fixture.window().maximumWidth() > first.width() &&
            fixture.window().maximumHeight() > first.height());
    fixture.pages()->setCurrentItem(fixture.Applet(0, 0));
    QApplication::processEvents();
    QCOMPARE(fixture.panel()->verticalScrollBar()->maximum(), 0);

    const QSize trees(fixture.cameras()->width(), fixture.cameras()->height());
    const int panelHeight = fixture.panel()->height();
    fixture.window().resize(first + QSize(300, 200));
    QApplication::processEvents();
    QVERIFY(fixture.cameras()->width() > trees.width());
    QVERIFY(fixture.cameras()->height() > trees.height());
    QVERIFY(fixture.pages()->width() > trees.width());
    QVERIFY(fixture.panel()->height() >= panelHeight);
    fixture.window().resize(first);

    // A name cut short shows whole in its tooltip, above what its picture means.
    const QString longName = QString("cameras.%1.example.com").arg(QString(40, 'x'));
    QVERIFY(
        testsupport::RenameLabel(fixture.cameras(), fixture.cameras()->topLevelItem(1), longName));
    QApplication::processEvents();
    const QString noLogin = QString::fromUtf8("Не указан логин или пароль для анонимного доступа");
    QCOMPARE(ToolTipOver(fixture.cameras(), fixture.cameras()->topLevelItem(0)),
             QString::fromUtf8("Логин и пароль для анонимного доступа указаны"));
    QCOMPARE(ToolTipOver(fixture.cameras(), fixture.cameras()->topLevelItem(1)),
             longName + "\n" + noLogin);
    QCOMPARE(ToolTipOver(fixture.pages(), fixture.Applet(0, 0)),
             QString::fromUtf8("Привязан к камере «Вход» сервера «127.0.0.1»"));
    QCOMPARE(ToolTipOver(fixture.pages(), fixture.Applet(0, 1)),
             QString::fromUtf8("Не привязан: у сервера «127.0.0.1» нет камеры «вход»"));
    QCOMPARE(ToolTipOver(fixture.pages(), fixture.Applet(0, 2)),
             QString::fromUtf8("Не привязан к камере"));
  }

  // The window's first size shows every name of the demo's site whole.
  void TheFirstSizeShowsTheDemosNamesWhole() {
    Fixture fixture;  // keeps the remembered pages out of the user's settings
    TwndMain window(QString(DEMO_DIR) + "/www", QString(DEMO_DIR));
    window.SetMessageSeam(std::make_unique<RecordingSeam>(&fixture.messages()));
    window.show();
    QApplication::processEvents();
    for (const char* name : {"tvConfiguration", "tvHTML"}) {
      auto* tree = window.findChild<QTreeWidget*>(name);
      QVERIFY(tree->topLevelItemCount() > 0);
      for (QTreeWidgetItemIterator it(tree); *it != nullptr; ++it) {
        const QString shown = ToolTipOver(tree, *it).section('\n', 0, 0);
        QVERIFY2(shown != (*it)->text(0), qPrintable((*it)->text(0)));
      }
    }
  }

  // Delete, Ctrl+S and the context menus do from the keyboard what the mouse does.
  void KeysAndMenusDoWhatTheMouseDoes() {
    Fixture fixture;
    QTreeWidgetItem* server = fixture.cameras()->topLevelItem(1);  // 192.0.2.10, Склад
    fixture.cameras()->setCurrentItem(server->child(0));
    fixture.cameras()->setFocus();
    QTest::keyClick(fixture.cameras(), Qt::Key_Delete);
    QCOMPARE(server->childCount(), 0);

    // A server with cameras goes only after a question.
    QTreeWidgetItem* withCameras = fixture.cameras()->topLevelItem(0);
    fixture.cameras()->setCurrentItem(withCameras);
    fixture.answers().push_back(MessageAnswer::kNo);
    QTest::keyClick(fixture.cameras(), Qt::Key_Delete);
    QCOMPARE(fixture.cameras()->topLevelItemCount(), 2);
    const size_t questions = fixture.messages().size();
    QTest::keyClick(fixture.cameras(), Qt::Key_Delete);
    QCOMPARE(fixture.cameras()->topLevelItemCount(), 1);
    QVERIFY(fixture.messages().size() > questions);
    QCOMPARE(fixture.messages()[questions].text,
             QString::fromUtf8("Удалить сервер «127.0.0.1» вместе с его камерами (2)?"));

    QApplication::setActiveWindow(&fixture.window());
    QTest::keySequence(&fixture.window(), QKeySequence::Save);
    QCOMPARE(fixture.Read("config/ini/stream.ini"),
             std::string("[192.0.2.10]\r\nLogin=\r\nPassword=\r\n"));
    QVERIFY(!fixture.applyEnabled());
  }

  void BindDialogBindsWithoutADrag() {
    Fixture fixture;
    TreeNode* entrance = fixture.Applet(0, 0);
    QStringList offered;
    fixture.window().SetDialogRunner([&](QDialog& dialog) {
      auto& bind = static_cast<TwndBind&>(dialog);
      // The dialog opens on the applet's own camera, then the administrator picks Yard.
      offered << dialog.windowTitle() << bind.Server() << bind.Camera();
      return bind.Choose("127.0.0.1", "Yard") ? int{QDialog::Accepted} : int{QDialog::Rejected};
    });
    fixture.pages()->setCurrentItem(entrance);
    emit fixture.pages()->customContextMenuRequested(fixture.Center(entrance));
    QAction* bind = fixture.window().findChild<QAction*>("acBindApplet");
    QVERIFY(fixture.InMenu("pmHTML", bind));
    bind->trigger();
    QCOMPARE(offered, (QStringList{QString::fromUtf8("Привязать камеру к апплету «Entrance»"),
                                   "127.0.0.1", QString::fromUtf8("Вход")}));
    QCOMPARE(fixture.Record(entrance).Sender, std::string("Yard"));
    QCOMPARE(fixture.properties().Value(AppletRow::kSender), QString("Yard"));
    QVERIFY(fixture.applyEnabled());

    // Cancelled, nothing changes; a page offers no binding.
    fixture.window().SetDialogRunner([](QDialog&) { return int{QDialog::Rejected}; });
    bind->trigger();
    QCOMPARE(fixture.Record(entrance).Sender, std::string("Yard"));
    fixture.pages()->setCurrentItem(fixture.Page(0));
    emit fixture.pages()->customContextMenuRequested(fixture.Center(fixture.Page(0)));
    QVERIFY(!fixture.InMenu("pmHTML", bind));
  }

  void FiltersNarrowTheTrees() {
    Fixture fixture;
    auto shown = [](QTreeWidget* tree) {
      QStringList texts;
      for (QTreeWidgetItemIterator item(tree); *item; ++item) {
        if (!(*item)->isHidden()) texts << (*item)->text(0);
      }
      return texts.join(", ");
    };
    auto* cameraFilter = fixture.window().findChild<QLineEdit*>("editConfigurationFilter");
    auto* pageFilter = fixture.window().findChild<QLineEdit*>("editHTMLFilter");
    cameraFilter->setText("YARD");
    QCOMPARE(shown(fixture.cameras()), QString("127.0.0.1, Yard"));
    cameraFilter->setText("192.0");  // a server shows its cameras
    QCOMPARE(shown(fixture.cameras()), QString::fromUtf8("192.0.2.10, Склад"));
    pageFilter->setText(QString::fromUtf8("апплет"));
    QCOMPARE(shown(fixture.pages()), QString::fromUtf8("a.htm, Апплет0, Апплет1, b.htm, Апплет0"));
    cameraFilter->clear();
    pageFilter->clear();
    QCOMPARE(shown(fixture.cameras()),
             QString::fromUtf8("127.0.0.1, Вход, Yard, 192.0.2.10, Склад"));
    QVERIFY(!fixture.applyEnabled());  // filtering changes nothing

    // Once the filter is cleared, the selected node is in view again.
    for (int index = 0; index < 60; ++index) {
      fixture.cameras()->topLevelItem(0)->addChild(new QTreeWidgetItem({QString::number(index)}));
    }
    QTreeWidgetItem* last = fixture.cameras()->topLevelItem(1)->child(0);  // Склад
    fixture.cameras()->setCurrentItem(last);
    cameraFilter->setText(QString::fromUtf8("склад"));
    fixture.cameras()->scrollToTop();
    cameraFilter->clear();
    QVERIFY(
        fixture.cameras()->viewport()->rect().contains(fixture.cameras()->visualItemRect(last)));
  }

  // The tree the keys go to shows its selection in the highlight colour, the other in a
  // quieter one.
  void OnlyTheFocusedTreeShowsAnActiveSelection() {
    Fixture fixture;
    QVERIFY(QTest::qWaitForWindowActive(&fixture.window()));
    const auto highlight = [](QWidget* tree) {
      return tree->palette().color(QPalette::Active, QPalette::Highlight);
    };
    fixture.cameras()->setFocus();
    QVERIFY(highlight(fixture.cameras()) != highlight(fixture.pages()));
    QCOMPARE(highlight(fixture.cameras()), QApplication::palette().color(QPalette::Highlight));
    fixture.pages()->setFocus();
    QCOMPARE(highlight(fixture.pages()), QApplication::palette().color(QPalette::Highlight));
    QVERIFY(highlight(fixture.cameras()) != highlight(fixture.pages()));
  }

  void PanelShowsWhereACameraIsUsed() {
    Fixture fixture;
    QTreeWidgetItem* server = fixture.cameras()->topLevelItem(0);
    fixture.cameras()->setCurrentItem(server->child(0));
    QCOMPARE(fixture.Panel(), QString::fromUtf8("Привязано апплетов=1\na.htm=Entrance"));
    fixture.cameras()->setCurrentItem(server->child(1));
    QCOMPARE(fixture.Panel(), QString::fromUtf8("Привязано апплетов=0"));
    fixture.cameras()->setCurrentItem(server);
    QCOMPARE(fixture.Panel(), QString::fromUtf8("Привязано апплетов=2\n"
                                                "a.htm=Entrance (Вход)\n"
                                                "a.htm=Апплет0 (вход)"));
    for (int position = 1; position <= fixture.properties().RowCount(); ++position) {
      QCOMPARE(fixture.properties().Kind(position), RowKind::kReadOnly);
    }
  }

  void F2AndEditRenameAppletsAndOpenPages() {
    Fixture fixture;
    TreeNode* applet = fixture.Applet(0, 0);
    fixture.pages()->setCurrentItem(applet);
    fixture.pages()->setFocus();
    QTest::keyClick(fixture.pages(), Qt::Key_F2);
    auto* editor = fixture.pages()->viewport()->findChild<QLineEdit*>();
    QVERIFY(editor != nullptr);
    editor->setText(QString::fromUtf8("Апплет0"));  // taken as typed, no check
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();
    QCOMPARE(applet->text(0), QString::fromUtf8("Апплет0"));
    QVERIFY(fixture.applyEnabled());

    QStringList started;
    fixture.window().SetProgramStarter([&](const QString& program, const QStringList& arguments) {
      started << program << arguments;
    });
    fixture.pages()->setCurrentItem(fixture.Page(1));
    qunsetenv("VISUAL");
    fixture.window().findChild<QAction*>("acEditAppletName")->trigger();
    qputenv("VISUAL", "my-editor");
    fixture.window().findChild<QAction*>("acEditAppletName")->trigger();
    qunsetenv("VISUAL");
    const QString path = fixture.WebRoot() + "/b.htm";
    QCOMPARE(started, (QStringList{"xdg-open", path, "my-editor", path}));
  }

  // Another program saves b.htm, for which the window holds no change, and a.htm, for
  // which it does: b.htm is read again at once, a.htm keeps the window's change and meets
  // the other program's at save; the status line tells both.
  void FilesChangedOutsideAreReadAgainOrKeptForTheSave() {
    Fixture fixture;
    // The window also looks when it is activated again; here only the watch may tell.
    QVERIFY(QTest::qWaitForWindowActive(&fixture.window()));
    QTest::qWait(300);
    fixture.Change(fixture.Applet(0, 0), [](TNodeApplet& applet) { applet.FullScreen = true; });
    std::u16string pageB = kPageB;
    pageB.replace(pageB.find(u"\"640\""), 5, u"\"800\"");
    std::u16string pageA = kPageA;
    pageA.replace(pageA.find(u"<body>"), 6, u"<body><p>outside</p>");
    QVERIFY(platform::ReplaceFile(fixture.Path("www/b.htm"), testsupport::PageBytesOf(pageB)).ok());
    QVERIFY(platform::ReplaceFile(fixture.Path("www/a.htm"), testsupport::PageBytesOf(pageA)).ok());

    // The status line may cut the text short; its tooltip holds all of it.
    auto* status = fixture.window().findChild<QLabel*>("lblStatus");
    QTRY_VERIFY_WITH_TIMEOUT(status->toolTip().contains("b.htm"), 5000);
    QVERIFY2(status->toolTip().contains("a.htm"), qPrintable(status->toolTip()));
    QCOMPARE(fixture.Record(fixture.Applet(1, 0)).Width, std::string("800"));
    QVERIFY(fixture.Record(fixture.Applet(0, 0)).FullScreen);

    fixture.ClickApply();
    QVERIFY(fixture.messages().empty());
    pageA.replace(pageA.find(u"\"is_full_screen\" value=\"false\""), 30,
                  u"\"is_full_screen\" value=\"true\"");
    QCOMPARE(testsupport::Printable(testsupport::UnitsOf(fixture.Read("www/a.htm"))),
             testsupport::Printable(pageA));
  }

  // A page another program replaces, then writes in place, is read again each time: once
  // it has read the new file, the window watches it.
  void APageIsReadAgainAfterEachOutsideChange() {
    Fixture fixture;
    // The window also looks when it is activated again; here only the watch may tell.
    QVERIFY(QTest::qWaitForWindowActive(&fixture.window()));
    QTest::qWait(300);
    std::u16string pageB = kPageB;
    pageB.replace(pageB.find(u"\"640\""), 5, u"\"800\"");
    QVERIFY(platform::ReplaceFile(fixture.Path("www/b.htm"), testsupport::PageBytesOf(pageB)).ok());
    QTRY_COMPARE_WITH_TIMEOUT(fixture.Record(fixture.Applet(1, 0)).Width, std::string("800"), 5000);
    pageB.replace(pageB.find(u"\"800\""), 5, u"\"900\"");
    fixture.Write("www/b.htm", testsupport::PageBytesOf(pageB));
    QTRY_COMPARE_WITH_TIMEOUT(fixture.Record(fixture.Applet(1, 0)).Width, std::string("900"), 5000);
  }

  // What the window and another program both changed: stream.ini asks first, then the
  // pages, all before anything is written (Отмена writes nothing at all); "Из файла"
  // keeps the page's value, and the panel shows it.
  void ChangesOnBothSidesAreAskedOrReported() {
    Fixture fixture;
    QVERIFY(testsupport::RenameLabel(fixture.cameras(),
                                     fixture.cameras()->topLevelItem(0)->child(1), "Gate"));
    fixture.pages()->setFocus();
    fixture.pages()->setCurrentItem(fixture.Applet(0, 0));
    fixture.properties().SetValue(AppletRow::kWidth, "400");
    std::u16string pageA = kPageA;
    pageA.replace(pageA.find(u"\"352\""), 5, u"\"500\"");
    fixture.Write("www/a.htm", testsupport::PageBytesOf(pageA));
    std::string ini = kStreamIni;
    ini.replace(ini.find("Yard"), 4, "Chimney");
    fixture.Write("config/ini/stream.ini", ini);

    fixture.answers().push_back(MessageAnswer::kCancel);
    fixture.ClickApply();
    QCOMPARE(fixture.messages().size(), size_t{1});
    const QString question = fixture.messages()[0].text;
    QVERIFY2(question.contains(QString::fromUtf8("изменён другой программой")) &&
                 question.contains(QString::fromUtf8("в файле «Chimney», в окне «Gate»")),
             qPrintable(question));
    QCOMPARE(fixture.Read("config/ini/stream.ini"), ini);
    QCOMPARE(fixture.Read("www/a.htm"), testsupport::PageBytesOf(pageA));
    QVERIFY(fixture.applyEnabled());

    fixture.answers().push_back(MessageAnswer::kYes);  // Перезаписать
    fixture.answers().push_back(MessageAnswer::kNo);   // Из файла
    fixture.ClickApply();
    QCOMPARE(fixture.messages().size(), size_t{3});
    QVERIFY(fixture.messages()[2].icon == MessageIcon::kQuestion);
    QVERIFY2(fixture.messages()[2].text.contains(
                 QString::fromUtf8("a.htm, апплет «Entrance», ширина: на странице «500», в окне "
                                   "«400»")),
             qPrintable(fixture.messages()[2].text));
    QVERIFY(fixture.Read("config/ini/stream.ini").find("sender1=Gate") != std::string::npos);
    QCOMPARE(fixture.Read("www/a.htm"), testsupport::PageBytesOf(pageA));
    QCOMPARE(fixture.properties().Value(AppletRow::kWidth), QString("500"));
    QVERIFY(!fixture.applyEnabled());
  }

  // A camera's name typed after F2 and not yet confirmed counts when the window closes.
  void ANameBeingTypedCountsWhenTheWindowCloses() {
    Fixture fixture;
    fixture.cameras()->setCurrentItem(fixture.cameras()->topLevelItem(0)->child(1));
    fixture.cameras()->setFocus();
    QTest::keyClick(fixture.cameras(), Qt::Key_F2);
    auto* editor = fixture.cameras()->viewport()->findChild<QLineEdit*>();
    QVERIFY(editor != nullptr);
    editor->setText("Gate");
    fixture.window().close();  // Да, save
    QCOMPARE(fixture.messages().size(), size_t{1});
    QCOMPARE(fixture.messages()[0].text, QString::fromUtf8("Сохранить изменения?"));
    QVERIFY(!fixture.window().isVisible());
    QVERIFY(fixture.Read("config/ini/stream.ini").find("sender1=Gate") != std::string::npos);
  }
  // Tab goes through each pane's filter, tree and tool buttons, the panel and the buttons,
  // and leaves the panel's table at once; Enter edits a value there; Alt and a letter
  // press a button; Shift+F10 or the menu key opens a tree's context menu at its current
  // node, and the menus show the keys.
  void TheKeyboardReachesEveryControl() {
    Fixture fixture;
    QVERIFY(QTest::qWaitForWindowActive(&fixture.window()));
    fixture.pages()->setCurrentItem(fixture.Applet(0, 0));
    // Сохранить takes the focus only while enabled, with something to save.
    fixture.Change(fixture.Applet(0, 1), [](TNodeApplet& applet) { applet.Width = "1"; });
    fixture.window().findChild<QWidget*>("editConfigurationFilter")->setFocus();
    QStringList chain;
    for (int step = 0; step < 17; ++step) {
      chain << QApplication::focusWidget()->objectName();
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    QCOMPARE(chain.join(' '),
             QString("editConfigurationFilter tvConfiguration tbBtnAddServer tbBtnAddSender "
                     "tbBtnEdit tbBtnDelete tbBtnSetAuthentication editHTMLFilter tvHTML "
                     "tbBtnOpenHTMLFiles tbBtnEditApplet vleItemProperties btnSave btnApply "
                     "btnCancel btnAbout editConfigurationFilter"));

    const struct {
      const char* button;
      char16_t letter;
    } mnemonics[] = {
        {"btnSave", u'Г'}, {"btnApply", u'С'}, {"btnCancel", u'О'}, {"btnAbout", u'П'}};
    for (const auto& [button, letter] : mnemonics) {
      QCOMPARE(fixture.window().findChild<QPushButton*>(button)->shortcut(),
               QKeySequence(QKeyCombination(Qt::AltModifier, static_cast<Qt::Key>(letter))));
    }
    fixture.pages()->setFocus();  // the panel shows the selected applet again
    fixture.panel()->setFocus();
    fixture.panel()->setCurrentCell(static_cast<int>(AppletRow::kWidth), 1);
    QTest::keyClick(fixture.panel(), Qt::Key_Return);
    QVERIFY(fixture.PanelEditor<QLineEdit>() != nullptr);
    QTest::keyClick(fixture.PanelEditor<QLineEdit>(), Qt::Key_Escape);

    // The keys a menu shows are those of the items it shows.
    const auto shownKeys = [](QMenu* menu) {
      QStringList shown;
      for (QAction* item : menu->actions()) {
        if (item->isVisible() && !item->shortcut().isEmpty()) {
          shown << item->shortcut().toString();
        }
      }
      return shown.join(' ');
    };
    const struct {
      QTreeWidget* tree;
      QTreeWidgetItem* current;
      QKeyCombination key;
      const char* menu;
      const char* keys;
    } menus[] = {
        {fixture.cameras(), fixture.cameras()->topLevelItem(1), Qt::SHIFT | Qt::Key_F10,
         "pmConfiguration", "Ctrl+Ins Ins F2 Del Ctrl+L Ctrl+S"},
        {fixture.cameras(), fixture.cameras()->topLevelItem(0)->child(1),
         QKeyCombination(Qt::Key_Menu), "pmConfiguration", "F2 Del Ctrl+S"},
        {fixture.pages(), fixture.Applet(0, 0), QKeyCombination(Qt::Key_Menu), "pmHTML",
         "Ins F2 Ctrl+B Ctrl+U Ctrl+S"},
        {fixture.pages(), fixture.Page(1), Qt::SHIFT | Qt::Key_F10, "pmHTML", "Ins F2 Del Ctrl+S"},
    };
    for (const auto& test : menus) {
      test.tree->setCurrentItem(test.current);
      test.tree->setFocus();
      QTest::keyClick(test.tree, test.key.key(), test.key.keyboardModifiers());
      auto* menu = fixture.window().findChild<QMenu*>(test.menu);
      QVERIFY2(menu->isVisible(), test.keys);
      const QPoint below = test.tree->visualItemRect(test.current).bottomLeft();
      QCOMPARE(menu->pos(), test.tree->viewport()->mapToGlobal(below));
      QCOMPARE(shownKeys(menu), QString(test.keys));
      menu->hide();
    }
  }

  // The keys of a tree's actions work while the focus is in its pane, on a tool button
  // beside the tree too.
  void TheTreeKeysRunTheirActions() {
    Fixture fixture;
    QVERIFY(QTest::qWaitForWindowActive(&fixture.window()));
    QStringList ran;
    fixture.window().SetDialogRunner([&](QDialog& dialog) {
      ran << dialog.metaObject()->className();
      return int{QDialog::Rejected};
    });
    fixture.window().SetPageChooser([&] {
      ran << "page chooser";
      return QStringList();
    });
    const auto press = [](const char* control, QTreeWidget* tree, QTreeWidgetItem* current,
                          QKeyCombination key) {
      tree->setCurrentItem(current);
      auto* focus = tree->window()->findChild<QWidget*>(control);
      focus->setFocus();
      QTest::keyClick(focus, key.key(), key.keyboardModifiers());
    };
    QTreeWidget* cameras = fixture.cameras();
    QTreeWidget* pages = fixture.pages();

    press("tvConfiguration", cameras, cameras->topLevelItem(1), QKeyCombination(Qt::Key_Insert));
    QCOMPARE(cameras->topLevelItem(1)->childCount(), 2);
    QVERIFY(testsupport::TypeLabel(cameras, "Gate"));
    press("tbBtnDelete", cameras, cameras->topLevelItem(1), Qt::CTRL | Qt::Key_Insert);
    QCOMPARE(cameras->topLevelItemCount(), 3);
    QVERIFY(testsupport::TypeLabel(cameras, "10.0.0.1"));
    press("tvConfiguration", cameras, cameras->topLevelItem(0), Qt::CTRL | Qt::Key_L);

    // A page's menu, which shows no binding, leaves the keys of binding working.
    press("tvHTML", pages, fixture.Page(0), Qt::SHIFT | Qt::Key_F10);
    fixture.window().findChild<QMenu*>("pmHTML")->hide();
    press("tvHTML", pages, fixture.Applet(0, 2), Qt::CTRL | Qt::Key_B);
    press("tvHTML", pages, fixture.Applet(0, 0), Qt::CTRL | Qt::Key_U);
    QCOMPARE(fixture.Record(fixture.Applet(0, 0)).Server, std::string());
    press("tbBtnEditApplet", pages, fixture.Page(0), QKeyCombination(Qt::Key_Insert));
    QCOMPARE(ran, (QStringList{"TwndCredentials", "TwndBind", "page chooser"}));

    // A key of one pane does nothing in the other.
    press("tvHTML", cameras, cameras->topLevelItem(0), Qt::CTRL | Qt::Key_L);
    QCOMPARE(ran.size(), 3);
  }

  // The trees are filled when the window is shown, before it is ever activated.
  void TheWindowLoadsWhenShown() {
    Fixture fixture;
    TwndMain window(fixture.WebRoot(), QString::fromStdString(fixture.Path("config")));
    window.SetMessageSeam(std::make_unique<RecordingSeam>(&fixture.messages()));
    QCOMPARE(window.pageTree().topLevelItemCount(), 0);
    window.show();
    QCOMPARE(window.pageTree().topLevelItemCount(), 3);
    QCOMPARE(window.cameraTree().topLevelItemCount(), 2);
    QVERIFY(!window.isActiveWindow());
  }
  // Pages that cannot be read are told at load in one message, each with its reason.
  void UnreadablePagesAreToldInOneMessage() {
    std::vector<DocumentPage> pages(3);
    pages[0].path = "/srv/www/a.htm";
    pages[1].path = "/srv/www/b.htm";
    pages[1].readStatus = platform::Status::Failed(platform::FileFailure::kReadFailed, EACCES);
    pages[2].path = "/srv/www/c.htm";
    pages[2].readStatus = platform::Status::Failed(platform::FileFailure::kReadFailed, EIO);
    QCOMPARE(UnreadablePagesMessage(pages),
             "Не удается прочитать страницы (2); они показаны без апплетов и не сохраняются:\n"
             "/srv/www/b.htm: нет прав доступа\n/srv/www/c.htm: " +
                 SystemErrorText(EIO));
    pages[1].readStatus = pages[2].readStatus = platform::Status();
    QCOMPARE(UnreadablePagesMessage(pages), std::string());
  }
};

QTEST_MAIN(WndMainPagesTest)
#include "wndmain_pages_test.moc"
