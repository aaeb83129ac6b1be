// The page tree, the property panel and binding, driven through the real main window
// on a web root of UTF-16LE pages and a stream.ini of its own.

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTreeWidget>
#include <filesystem>
#include <fstream>

#include "configurator/mydragobject.h"
#include "configurator/wndmain.h"
#include "pagetext.h"
#include "platform/file.h"
#include "recordingseam.h"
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
    window_ = std::make_unique<TwndMain>(WebRoot(), QString::fromStdString(folder_ / "config"));
    window_->SetMessageSeam(std::make_unique<RecordingSeam>(&messages_));
    window_->show();
    window_->FormActivate();
  }

  void Write(const std::string& name, const std::string& bytes) {
    std::ofstream(folder_ / name, std::ios::binary) << bytes;
  }
  std::string Read(const std::string& name) {
    return platform::ReadWholeFile(folder_ / name).value_or("(absent)");
  }
  QString WebRoot() const { return QString::fromStdString(folder_ / "www"); }
  std::string Path(const std::string& name) const { return folder_ / name; }

  TwndMain& window() { return *window_; }
  QTreeWidget* pages() { return window_->findChild<QTreeWidget*>("tvHTML"); }
  QTreeWidget* cameras() { return window_->findChild<QTreeWidget*>("tvConfiguration"); }
  QTableWidget* panel() { return window_->findChild<QTableWidget*>("vleItemProperties"); }
  PropertyList& properties() { return window_->properties(); }
  bool applyEnabled() { return window_->findChild<QPushButton*>("btnApply")->isEnabled(); }
  void ClickApply() {
    QTest::mouseClick(window_->findChild<QPushButton*>("btnApply"), Qt::LeftButton);
  }
  std::vector<RecordedMessage>& messages() { return messages_; }

  TreeNode* Page(int index) { return AsNode(pages()->topLevelItem(index)); }
  TreeNode* Applet(int page, int index) {
    return AsNode(pages()->topLevelItem(page)->child(index));
  }

  // The page tree as "caption[image]" lines, applets indented.
  QString Describe() {
    QStringList lines;
    for (TreeNode* page : window_->pageTree().Pages()) {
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
  QPoint Center(QTreeWidgetItem* item) { return item->treeWidget()->visualItemRect(item).center(); }
  // The drag object the camera tree makes with the pointer over `item` (or a point).
  TMyDragObject* DragFromCameras(QPoint at) {
    QTest::mouseMove(cameras()->viewport(), at);
    return window_->tvConfigurationStartDrag();
  }

 private:
  testsupport::TemporaryFolder folder_{"wndmain_pages_test."};
  std::vector<RecordedMessage> messages_;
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

    const TNodeApplet& entrance = fixture.Applet(0, 0)->applet();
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
    QCOMPARE(fixture.properties().Value(3), QString::fromUtf8("Нет"));
    QVERIFY(!fixture.Applet(0, 0)->applet().Statistic);
    QVERIFY(fixture.applyEnabled());
  }

  void SizesMustBeIntegers() {
    Fixture fixture;
    TreeNode* applet = fixture.Applet(0, 0);
    fixture.pages()->setCurrentItem(applet);
    struct Case {
      const char* typed;
      bool accepted;
    } const cases[] = {
        {"3a0", false}, {"$140", true}, {"0x140", true}, {" -7", true}, {"1 ", false}};
    for (const Case& test : cases) {
      fixture.window().ShowProperties(applet);
      fixture.messages().clear();
      const std::string before = applet->applet().Width;
      fixture.properties().SetValue(6, test.typed);
      if (test.accepted) {
        QCOMPARE(applet->applet().Width, std::string(test.typed));
        QVERIFY2(fixture.messages().empty(), test.typed);
      } else {
        QCOMPARE(applet->applet().Width, before);
        QCOMPARE(fixture.messages().size(), size_t{1});
        QCOMPARE(fixture.messages()[0].text, QString::fromUtf8("Ожидается целочисленый параметр"));
        QCOMPARE(fixture.messages()[0].caption, QString::fromUtf8("Ошибка"));
        QVERIFY(fixture.messages()[0].icon == MessageIcon::kWarning);
        QCOMPARE(fixture.window().focusWidget(), static_cast<QWidget*>(fixture.panel()));
      }
    }
  }

  void EmptiedWidthKeepsThePageTreeButNotTheCameraTree() {
    Fixture fixture;
    TreeNode* applet = fixture.Applet(0, 0);
    fixture.pages()->setCurrentItem(applet);
    fixture.properties().SetValue(6, "");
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
    QCOMPARE(applet->applet().Width, std::string("352"));
    QCOMPARE(fixture.properties().RowCount(), 0);  // the panel shows the camera tree's server
  }

  void AnonymousAccessNeedsTheServersAccount() {
    Fixture fixture;
    // Loaded with anonymous access on, its server has no account: the first commit that
    // reaches it turns the switch off, with the message.
    TreeNode* withoutAccount = fixture.Applet(1, 0);
    fixture.pages()->setCurrentItem(withoutAccount);
    QCOMPARE(fixture.properties().Value(5), QString::fromUtf8("Да"));
    fixture.pages()->setCurrentItem(fixture.Page(1));
    QCOMPARE(fixture.messages().size(), size_t{1});
    QCOMPARE(fixture.messages()[0].text,
             QString::fromUtf8("Необходимо указать логин и пароль для ан") + QChar('o') +
                 QString::fromUtf8("нимного доступа"));
    QCOMPARE(fixture.messages()[0].caption, QString::fromUtf8("Ошибка"));
    QVERIFY(fixture.messages()[0].icon == MessageIcon::kWarning);
    QVERIFY(!withoutAccount->applet().AnonymousAccess);
    QCOMPARE(fixture.pages()->currentItem(), static_cast<QTreeWidgetItem*>(fixture.Page(1)));

    // A server with login and password takes anonymous access.
    fixture.messages().clear();
    TreeNode* withAccount = fixture.Applet(0, 0);
    fixture.pages()->setCurrentItem(withAccount);
    fixture.properties().SetValue(5, QString::fromUtf8("Да"));
    QVERIFY(fixture.messages().empty());
    QVERIFY(withAccount->applet().AnonymousAccess);
  }

  void DraggingACameraOntoAnAppletBindsIt() {
    Fixture fixture;
    QTreeWidgetItem* yard = fixture.cameras()->topLevelItem(0)->child(1);
    TreeNode* unbound = fixture.Applet(0, 2);
    const TNodeApplet before = unbound->applet();

    TMyDragObject* dragged = fixture.DragFromCameras(fixture.Center(yard));
    QCOMPARE(dragged->Server, QString("127.0.0.1"));
    QCOMPARE(dragged->Sender, QString("Yard"));
    QVERIFY(fixture.Drag(dragged, fixture.Center(unbound), /*drop=*/true));

    QCOMPARE(unbound->applet().Server, std::string("127.0.0.1"));
    QCOMPARE(unbound->applet().Sender, std::string("Yard"));
    QCOMPARE(unbound->applet().Width, before.Width);
    QCOMPARE(unbound->applet().AnonymousAccess, before.AnonymousAccess);
    QCOMPARE(unbound->text(0), QString::fromUtf8("Апплет1"));
    QCOMPARE(unbound->imageIndex(), int{kBoundAppletImage});
    QCOMPARE(fixture.pages()->currentItem(), static_cast<QTreeWidgetItem*>(unbound));
    QCOMPARE(fixture.properties().Value(1), QString("127.0.0.1"));
    QCOMPARE(fixture.properties().Value(2), QString("Yard"));
    QVERIFY(fixture.applyEnabled());
    delete dragged;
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

    QCOMPARE(applet->applet().Server, std::string());
    QCOMPARE(applet->imageIndex(), int{kUnboundAppletImage});
    QVERIFY(fixture.Drag(fromCamera.get(), onApplet, /*drop=*/false));  // and this one would do
  }

  void SaveWritesOnlyTheChangedValues() {
    Fixture fixture;
    TreeNode* entrance = fixture.Applet(0, 0);
    fixture.pages()->setCurrentItem(entrance);
    fixture.properties().SetValue(6, "$140");
    fixture.properties().SetValue(4, QString::fromUtf8("Да"));
    std::unique_ptr<TMyDragObject> dragged(
        fixture.DragFromCameras(fixture.Center(fixture.cameras()->topLevelItem(0)->child(1))));
    QVERIFY(fixture.Drag(dragged.get(), fixture.Center(fixture.Applet(0, 2)), true));
    entrance->setText(0, "");  // an emptied caption is saved as an empty name
    const std::string pageB = fixture.Read("www/b.htm");
    fixture.ClickApply();
    QVERIFY(fixture.messages().empty());

    // Only the tokens of the changed values differ; "TRUE", which reads as "Нет", stays
    // as the page has it, and so does the unnamed applet's caption.
    const std::u16string saved = testsupport::UnitsOf(fixture.Read("www/a.htm"));
    std::u16string expected = kPageA;
    for (const auto& [from, to] : std::initializer_list<std::pair<std::u16string, std::u16string>>{
             {u"name=\"Entrance\" width=\"352\"", u"name=\"\" width=\"$140\""},
             {u"\"is_full_screen\" value=\"false\"", u"\"is_full_screen\" value=\"true\""},
             {u"<PARAM name=\"server\" value=\"\"><PARAM name=\"sender\" value=\"\">",
              u"<PARAM name=\"server\" value=\"127.0.0.1\"><PARAM name=\"sender\" value=\"Yard\">"}}) {
      expected.replace(expected.find(from), from.size(), to);
    }
    QCOMPARE(testsupport::Printable(saved), testsupport::Printable(expected));
    QCOMPARE(fixture.Read("www/b.htm"), pageB);
    QCOMPARE(fixture.Read("config/ini/stream.ini"), kStreamIni);
  }

  void PagesThatCannotBeSavedAreReportedAndTheOthersSaved() {
    Fixture fixture;
    fixture.Applet(0, 1)->applet().Width = "1";
    fixture.Applet(1, 0)->applet().Width = "2";
    std::filesystem::remove(fixture.Path("www/a.htm"));
    fixture.window().btnApplyClick();
    QCOMPARE(fixture.messages().size(), size_t{1});
    QCOMPARE(fixture.messages()[0].caption, QString::fromUtf8("Не удается открыть файл"));
    QCOMPARE(fixture.messages()[0].text, fixture.WebRoot() + "/a.htm");
    QVERIFY(fixture.messages()[0].icon == MessageIcon::kError);
    // b.htm is saved.
    QCOMPARE(testsupport::Printable(testsupport::UnitsOf(fixture.Read("www/b.htm"))),
             testsupport::Printable(
                 std::u16string(kPageB).replace(kPageB.find(u"\"640\""), 5, u"\"2\"")));
    QVERIFY(fixture.applyEnabled());  // a.htm is still unsaved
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
    QCOMPARE(fixture.messages()[0].text, known);
    QVERIFY(fixture.messages()[0].icon == MessageIcon::kWarning);
    QCOMPARE(fixture.pages()->topLevelItemCount(), 4);
    QCOMPARE(fixture.Page(3)->text(0), QString("d.htm"));
    QCOMPARE(fixture.Page(3)->childCount(), 1);
    QCOMPARE(fixture.pages()->currentItem(), static_cast<QTreeWidgetItem*>(fixture.Page(3)));
    QCOMPARE(fixture.Panel(), QString::fromUtf8("Путь расположения=") + outside);

    // Cancelling the dialog still enables Сохранить.
    fixture.ClickApply();
    fixture.window().SetPageChooser([] { return QStringList(); });
    fixture.window().findChild<QAction*>("acAddHTMLFiles")->trigger();
    QVERIFY(fixture.applyEnabled());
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
};

QTEST_MAIN(WndMainPagesTest)
#include "wndmain_pages_test.moc"
