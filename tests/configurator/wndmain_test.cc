// The main window driven as a user drives it: through its actions, keys, mouse and
// buttons, on a configuration folder of its own. Messages and modal dialogs go
// through the window's seams, so no test ever waits on a box.

#include "configurator/wndmain.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolBar>
#include <QTreeWidget>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>

#include "configurator/elidedlabel.h"
#include "configurator/wndcredentials.h"
#include "labeleditor.h"
#include "recordingseam.h"
#include "support/filetext.h"
#include "support/temporaryfolder.h"

namespace {

// "Вход" and "Склад" in Windows-1251.
const std::string kEntrance = "\xC2\xF5\xEE\xE4";
const std::string kStore = "\xD1\xEA\xEB\xE0\xE4";

const std::string kTwoServers =
    "[127.0.0.1]\r\nLogin=guest\r\nPassword=pw\r\nsender0=" + kEntrance +
    "\r\nsender1=Yard\r\n"
    "[192.0.2.10]\r\nLogin=\r\nPassword=\r\nsender0=" +
    kStore + "\r\n";

// A configuration folder, a window on it, and what the window would have shown.
class Fixture {
 public:
  explicit Fixture(const std::optional<std::string>& streamIni) {
    std::filesystem::create_directory(folder_.path() / "ini");
    if (streamIni) std::ofstream(IniPath(), std::ios::binary) << *streamIni;
    // Pages the window remembers go to the test's folder, not the user's settings.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(QString::fromStdString(folder_.path() / "home")));
    window_ = std::make_unique<TwndMain>(QString(), QString::fromStdString(folder_.path()));
    window_->SetMessageSeam(std::make_unique<RecordingSeam>(&messages_, &answers_));
    window_->show();
    window_->FormActivate();
    // The administrator's keys go to the active window, whose shortcuts then work.
    QApplication::setActiveWindow(window_.get());
  }

  TwndMain& window() { return *window_; }
  QTreeWidget* tree() { return window_->findChild<QTreeWidget*>("tvConfiguration"); }
  QAction* action(const char* name) { return window_->findChild<QAction*>(name); }
  QWidget* button(const char* name) { return window_->findChild<QWidget*>(name); }
  QAction* menuItem(const char* name) {
    return window_->findChild<QMenu*>("pmConfiguration")->findChild<QAction*>(name);
  }
  bool applyEnabled() { return button("btnApply")->isEnabled(); }
  std::vector<RecordedMessage>& messages() { return messages_; }
  // The answers the next questions get, in order; Да once none is left.
  std::deque<MessageAnswer>& answers() { return answers_; }
  std::string IniPath() const { return folder_ / "ini/stream.ini"; }
  std::string Ini() const { return testsupport::FileText(IniPath()).value_or("(absent)"); }
  const testsupport::TemporaryFolder& folder() const { return folder_; }

  // The texts of the tree, a server per line: "address[image]: camera, camera".
  QString Describe() {
    QStringList lines;
    for (int index = 0; index < tree()->topLevelItemCount(); ++index) {
      TreeNode* server = AsNode(tree()->topLevelItem(index));
      QStringList cameras;
      for (int child = 0; child < server->childCount(); ++child) {
        cameras << server->child(child)->text(0);
      }
      lines << QString("%1[%2]: %3")
                   .arg(server->text(0))
                   .arg(server->imageIndex())
                   .arg(cameras.join(", "));
    }
    return lines.join("\n");
  }

  // Types `text` into the open label editor and confirms it with Enter.
  void TypeLabel(const QString& text) { QVERIFY(testsupport::TypeLabel(tree(), text)); }
  // Renames `item` through F2 and the label editor.
  void Rename(QTreeWidgetItem* item, const QString& text) {
    QVERIFY(testsupport::RenameLabel(tree(), item, text));
  }

 private:
  testsupport::TemporaryFolder folder_{"wndmain_test."};
  std::vector<RecordedMessage> messages_;
  std::deque<MessageAnswer> answers_;
  std::unique_ptr<TwndMain> window_;
};

}  // namespace

class WndMainTest : public QObject {
  Q_OBJECT

 private slots:
  void LoadsServersCamerasAndPictures() {
    Fixture fixture(kTwoServers);
    QCOMPARE(fixture.Describe(),
             QString::fromUtf8("127.0.0.1[0]: Вход, Yard\n192.0.2.10[2]: Склад"));
    QCOMPARE(fixture.tree()->currentItem(), fixture.tree()->topLevelItem(0));
    QVERIFY(fixture.tree()->topLevelItem(1)->isExpanded());
    QVERIFY(AsNode(fixture.tree()->topLevelItem(0)->child(0))->imageIndex() == kCameraImage);
    QVERIFY(fixture.action("acSetCredent")->isEnabled());
    QVERIFY(!fixture.applyEnabled());
    QVERIFY(fixture.messages().empty());
  }

  // A new camera is named after the cameras of its server alone, whatever the servers'
  // counter says.
  void AddServerAndCameraNameThemApart() {
    Fixture fixture{std::string()};
    fixture.action("acConfAddServer")->trigger();
    fixture.action("acConfAddServer")->trigger();
    fixture.action("acConfAddSender")->trigger();
    QCOMPARE(fixture.Describe(), QString::fromUtf8("server1[2]: \nserver2[2]: Камера1"));
    QVERIFY(fixture.applyEnabled());
    // The new camera is selected and its label is open for editing.
    QCOMPARE(fixture.tree()->currentItem()->text(0), QString::fromUtf8("Камера1"));
    QVERIFY(fixture.tree()->viewport()->findChild<QLineEdit*>() != nullptr);

    fixture.TypeLabel(QString::fromUtf8("Камера1"));
    fixture.action("acConfAddSender")->trigger();
    QCOMPARE(fixture.Describe(), QString::fromUtf8("server1[2]: \nserver2[2]: Камера1, Камера2"));
  }

  void NewServerNamesSkipAddressesTakenInAnyCase() {
    Fixture fixture("[SERVER0]\r\n[server2]\r\n");
    fixture.action("acConfAddServer")->trigger();
    fixture.action("acConfAddServer")->trigger();
    QCOMPARE(fixture.tree()->topLevelItem(2)->text(0), QString("server1"));
    QCOMPARE(fixture.tree()->topLevelItem(3)->text(0), QString("server3"));
  }

  void AddCameraWithNothingSelectedAddsNothing() {
    Fixture fixture{std::string()};
    fixture.action("acConfAddSender")->trigger();
    QCOMPARE(fixture.tree()->topLevelItemCount(), 0);
    QVERIFY(!fixture.applyEnabled());
  }

  void RenameRefusesDuplicates() {
    Fixture fixture(kTwoServers + "[Other]\r\nsender0=Yard\r\n");
    QTreeWidget* tree = fixture.tree();
    QTreeWidgetItem* second = tree->topLevelItem(1);
    struct Case {
      QTreeWidgetItem* item;
      QString typed;
      QString expected;
      QString message;  // empty: accepted without a message
    } const cases[] = {
        // Another server's address, also in other letter case, is refused.
        {second, "127.0.0.1", "192.0.2.10",
         QString::fromUtf8("Сервер с таким адресом уже существует!")},
        {tree->topLevelItem(2), "OTHER", "OTHER", ""},  // its own address in other case
        {second, "127.0.0.2", "127.0.0.2", ""},
        {tree->topLevelItem(2), "127.0.0.2", "OTHER",
         QString::fromUtf8("Сервер с таким адресом уже существует!")},
        // A camera may not repeat a camera of its own server, letter case counting.
        {tree->topLevelItem(0)->child(1), QString::fromUtf8("Вход"), "Yard",
         QString::fromUtf8("Камера с таким именем уже существует!")},
        {tree->topLevelItem(0)->child(1), "YARD", "YARD", ""},
        {tree->topLevelItem(1)->child(0), "YARD", "YARD", ""},  // another server's name
        // Nothing, or blanks only, is no name.
        {tree->topLevelItem(0)->child(0), "", QString::fromUtf8("Вход"),
         QString::fromUtf8("Имя камеры не может быть пустым.")},
        {second, "  ", "127.0.0.2", QString::fromUtf8("Адрес сервера не может быть пустым.")},
        {tree->topLevelItem(1)->child(0), "YARD", "YARD", ""},  // the name it has
        {second, "127.0.0.2", "127.0.0.2", ""},
    };
    for (const Case& test : cases) {
      fixture.messages().clear();
      fixture.Rename(test.item, test.typed);
      QCOMPARE(test.item->text(0), test.expected);
      if (test.message.isEmpty()) {
        QVERIFY2(fixture.messages().empty(), qPrintable(test.typed));
      } else {
        QCOMPARE(fixture.messages().size(), size_t{1});
        QCOMPARE(fixture.messages()[0].text, test.message);
        QCOMPARE(fixture.messages()[0].caption, QString());
        QVERIFY(fixture.messages()[0].icon == MessageIcon::kError);
      }
    }
    QVERIFY(fixture.applyEnabled());
  }

  void EscapeCancelsEditingWithoutAMessage() {
    Fixture fixture(kTwoServers);
    QTreeWidgetItem* first = fixture.tree()->topLevelItem(0);
    fixture.tree()->setFocus();
    QTest::keyClick(fixture.tree(), Qt::Key_F2);
    auto* editor = fixture.tree()->viewport()->findChild<QLineEdit*>();
    QVERIFY(editor != nullptr);
    editor->setText("192.0.2.10");
    QTest::keyClick(editor, Qt::Key_Escape);
    QCOMPARE(first->text(0), QString("127.0.0.1"));
    QVERIFY(fixture.messages().empty());
    QVERIFY(fixture.window().isVisible());
  }

  void DeleteDownToAnEmptyTree() {
    Fixture fixture(kTwoServers);
    fixture.tree()->setCurrentItem(fixture.tree()->topLevelItem(0)->child(0));
    fixture.action("acConfDelete")->trigger();
    QCOMPARE(fixture.Describe(), QString::fromUtf8("127.0.0.1[0]: Yard\n192.0.2.10[2]: Склад"));
    QVERIFY(fixture.applyEnabled());

    // Servers go with their cameras; the buttons follow once the tree is empty.
    for (int left = 2; left > 0; --left) {
      fixture.tree()->setCurrentItem(fixture.tree()->topLevelItem(0));
      fixture.action("acConfDelete")->trigger();
      QCOMPARE(fixture.tree()->topLevelItemCount(), left - 1);
      QCOMPARE(fixture.button("tbBtnDelete")->isEnabled(), left > 1);
    }
    QVERIFY(fixture.button("tbBtnAddServer")->isEnabled());
    QVERIFY(!fixture.button("tbBtnEdit")->isEnabled());
    QVERIFY(!fixture.button("tbBtnAddSender")->isEnabled());
    QVERIFY(fixture.action("acConfDelete")->isEnabled());  // only the buttons change

    fixture.action("acConfAddServer")->trigger();
    for (const char* name : {"tbBtnEdit", "tbBtnDelete", "tbBtnAddSender"}) {
      QVERIFY2(fixture.button(name)->isEnabled(), name);
    }
  }

  void CredentialsSetThePictureAndOnlyOkChangesThem() {
    Fixture fixture(kTwoServers);
    TreeNode* server = AsNode(fixture.tree()->topLevelItem(1));
    fixture.tree()->setCurrentItem(server);
    QTest::mouseClick(static_cast<QPushButton*>(fixture.button("btnApply")), Qt::LeftButton);
    QVERIFY(!fixture.applyEnabled());

    struct Case {
      int result;
      QString login;
      QString password;
      int image;
      bool applyAfter;
    } const cases[] = {
        {QDialog::Rejected, "typed", "typed", kServerWithoutAccount, false},
        {QDialog::Accepted, "viewer", "", kServerWithoutAccount, true},  // a login is a change
        {QDialog::Accepted, "viewer", "secret", kServerWithAccount, true},
    };
    for (const Case& test : cases) {
      fixture.window().SetDialogRunner([&](QDialog& dialog) {
        auto& credentials = static_cast<TwndCredentials&>(dialog);
        credentials.SetCredentials(test.login, test.password);
        return test.result;
      });
      fixture.action("acSetCredent")->trigger();
      QCOMPARE(server->imageIndex(), test.image);
      QCOMPARE(fixture.applyEnabled(), test.applyAfter);
    }
    QCOMPARE(fixture.window().document().servers()[1].Login, std::string("viewer"));
    QCOMPARE(fixture.window().document().servers()[1].Password, std::string("secret"));

    // The dialog opens with the server's present account.
    QString shownLogin;
    fixture.window().SetDialogRunner([&](QDialog& dialog) {
      shownLogin = static_cast<TwndCredentials&>(dialog).Login();
      return int(QDialog::Rejected);
    });
    fixture.action("acSetCredent")->trigger();
    QCOMPARE(shownLogin, QString("viewer"));

    // A camera is no server: the action turns off and does nothing.
    fixture.tree()->setCurrentItem(server->child(0));
    QVERIFY(!fixture.action("acSetCredent")->isEnabled());
  }

  void ContextMenuShowsWhatTheSelectionAllows() {
    Fixture fixture(kTwoServers);
    QTreeWidget* tree = fixture.tree();
    auto visibleItems = [&] {
      QStringList names;
      for (const char* name : {"pmcItemAddServer", "pmcItemAddSnd", "pmcItemChangeAdress",
                               "pmcItemRename", "pmcItemDelete", "pmcItemSetCredent"}) {
        if (fixture.menuItem(name)->isVisible()) names << name;
      }
      auto* menu = fixture.window().findChild<QMenu*>("pmConfiguration");
      menu->hide();
      return names.join(" ");
    };
    auto openMenuOn = [&](QTreeWidgetItem* item) {
      const QPoint center = tree->visualItemRect(item).center();
      QTest::mouseClick(tree->viewport(), Qt::RightButton, {}, center);
      emit tree->customContextMenuRequested(center);
    };

    openMenuOn(tree->topLevelItem(0)->child(0));
    QCOMPARE(tree->currentItem(), tree->topLevelItem(0)->child(0));  // the right click selected it
    QCOMPARE(visibleItems(), QString("pmcItemRename pmcItemDelete"));
    openMenuOn(tree->topLevelItem(1));
    QCOMPARE(visibleItems(), QString("pmcItemAddServer pmcItemAddSnd pmcItemChangeAdress "
                                     "pmcItemDelete pmcItemSetCredent"));

    // With nothing left to select the items stay as they were last shown.
    while (tree->topLevelItemCount() > 0) {
      tree->setCurrentItem(tree->topLevelItem(0));
      fixture.action("acConfDelete")->trigger();
    }
    emit tree->customContextMenuRequested(QPoint(5, 5));
    QCOMPARE(visibleItems(), QString("pmcItemAddServer pmcItemAddSnd pmcItemChangeAdress "
                                     "pmcItemDelete pmcItemSetCredent"));

    // The menu speaks in the window's font, as its message boxes do.
    QCOMPARE(fixture.window().findChild<QMenu*>("pmConfiguration")->font(),
             fixture.window().font());

    // An item runs its action.
    fixture.menuItem("pmcItemAddServer")->trigger();
    QCOMPARE(tree->topLevelItemCount(), 1);
  }

  void SaveWritesTheFileAndDisablesItself() {
    Fixture fixture(kTwoServers + "[Old]\r\ncomment=dropped\r\nsender9=x\r\n");
    fixture.tree()->setCurrentItem(fixture.tree()->topLevelItem(0));
    fixture.action("acConfAddSender")->trigger();
    fixture.TypeLabel("Gate");
    QVERIFY(fixture.applyEnabled());

    QTest::mouseClick(static_cast<QPushButton*>(fixture.button("btnApply")), Qt::LeftButton);
    QVERIFY(!fixture.applyEnabled());
    QVERIFY(fixture.window().isVisible());
    QCOMPARE(fixture.Ini(), "[127.0.0.1]\r\nLogin=guest\r\nPassword=pw\r\nsender0=" + kEntrance +
                                "\r\nsender1=Yard\r\nsender2=Gate\r\n"
                                "[192.0.2.10]\r\nLogin=\r\nPassword=\r\nsender0=" +
                                kStore +
                                "\r\n"
                                "[Old]\r\nLogin=\r\nPassword=\r\nsender0=x\r\n");
    QVERIFY(fixture.messages().empty());

    // Selecting changes nothing: it stays off.
    fixture.tree()->setCurrentItem(fixture.tree()->topLevelItem(1));
    QVERIFY(!fixture.applyEnabled());
  }

  void FailedSaveIsReportedAndKeepsTheChangesUnsaved() {
    Fixture fixture(kTwoServers);
    const std::string before = fixture.Ini();
    fixture.tree()->setCurrentItem(fixture.tree()->topLevelItem(1));
    fixture.action("acConfAddSender")->trigger();
    fixture.TypeLabel("Gate");
    // A configuration folder where nothing can be written: ini is a file now.
    std::filesystem::rename(fixture.folder() / "ini", fixture.folder() / "ini.moved");
    std::ofstream(fixture.folder() / "ini") << "not a folder";

    // The message names the file and why it failed.
    const QString notSaved = QString::fromUtf8("Невозможно сохранить конфигурацию в файл ") +
                             QString::fromStdString(fixture.IniPath()) +
                             QString::fromUtf8(": часть пути не является папкой.");
    QTest::mouseClick(static_cast<QPushButton*>(fixture.button("btnApply")), Qt::LeftButton);
    QCOMPARE(fixture.messages().size(), size_t{1});
    QCOMPARE(fixture.messages()[0].text, notSaved);
    QCOMPARE(fixture.messages()[0].caption, QString::fromUtf8("Ошибка"));
    QVERIFY(fixture.messages()[0].icon == MessageIcon::kError);
    QVERIFY(fixture.applyEnabled());  // the changes are still unsaved

    QTest::mouseClick(static_cast<QPushButton*>(fixture.button("btnSave")), Qt::LeftButton);
    QCOMPARE(fixture.messages().size(), size_t{2});
    QVERIFY(fixture.window().isVisible());  // Готово keeps the unsaved changes on screen
    QCOMPARE(testsupport::FileText(fixture.folder() / "ini.moved/stream.ini").value(), before);

    // Closing still asks; Да tries to save again, fails, and the window stays.
    fixture.window().close();
    QCOMPARE(fixture.messages().size(), size_t{4});
    QCOMPARE(fixture.messages()[2].text, QString::fromUtf8("Сохранить изменения?"));
    QVERIFY(fixture.messages()[2].icon == MessageIcon::kQuestion);
    QCOMPARE(fixture.messages()[3].text, notSaved);
    QVERIFY(fixture.window().isVisible());
  }

  void DoneSavesAndCloses() {
    Fixture fixture(kTwoServers);
    QTest::mouseClick(static_cast<QPushButton*>(fixture.button("btnSave")), Qt::LeftButton);
    QVERIFY(!fixture.window().isVisible());
    QCOMPARE(fixture.Ini(), kTwoServers);
  }

  // Отмена, the close box (and Alt+F4, which sends the same close event) and Escape ask
  // before unsaved changes go; without changes they close at once.
  void ClosingAsksWhetherToSaveUnsavedChanges() {
    const std::pair<const char*, std::function<void(Fixture&)>> ways[] = {
        {"Отмена",
         [](Fixture& fixture) {
           QTest::mouseClick(static_cast<QPushButton*>(fixture.button("btnCancel")),
                             Qt::LeftButton);
         }},
        {"close box", [](Fixture& fixture) { fixture.window().close(); }},
        {"Escape",
         [](Fixture& fixture) {
           QApplication::setActiveWindow(&fixture.window());
           fixture.tree()->setFocus();
           QTest::keyClick(fixture.tree(), Qt::Key_Escape);
         }},
    };
    const struct {
      MessageAnswer answer;
      bool closes;
      bool saves;
    } answers[] = {
        {MessageAnswer::kNo, true, false},
        {MessageAnswer::kCancel, false, false},
        {MessageAnswer::kYes, true, true},
    };
    for (const auto& [way, close] : ways) {
      {
        Fixture fixture(kTwoServers);
        fixture.tree()->setCurrentItem(fixture.tree()->topLevelItem(1));  // no change
        close(fixture);
        QVERIFY2(!fixture.window().isVisible(), way);
        QVERIFY2(fixture.messages().empty(), way);
      }
      for (const auto& test : answers) {
        Fixture fixture(kTwoServers);
        fixture.Rename(fixture.tree()->topLevelItem(0)->child(1), "Gate");
        fixture.answers().push_back(test.answer);
        close(fixture);
        QVERIFY2(fixture.messages().size() == 1, way);
        QCOMPARE(fixture.messages()[0].text, QString::fromUtf8("Сохранить изменения?"));
        QVERIFY2(fixture.window().isVisible() == !test.closes, way);
        QVERIFY2((fixture.Ini() != kTwoServers) == test.saves, way);
      }
    }
  }

  // Alt and the underlined letter press a button in the Russian layout; Alt and the Latin
  // letter on the same key do in a Latin layout. Neither types the letter into the field
  // that has the focus.
  void AltAndALetterPressTheButtonsInEitherLayout() {
    const struct {
      const char* button;
      Qt::Key key;
      const char* text;
    } presses[] = {
        {"btnSave", Qt::Key_U, "u"},   {"btnSave", static_cast<Qt::Key>(u'Г'), "г"},
        {"btnApply", Qt::Key_C, "c"},  {"btnApply", static_cast<Qt::Key>(u'С'), "с"},
        {"btnCancel", Qt::Key_J, "j"}, {"btnCancel", static_cast<Qt::Key>(u'О'), "о"},
        {"btnAbout", Qt::Key_G, "g"},  {"btnAbout", static_cast<Qt::Key>(u'П'), "п"},
    };
    for (const auto& press : presses) {
      Fixture fixture(kTwoServers);
      fixture.Rename(fixture.tree()->topLevelItem(0)->child(1), "Gate");  // Сохранить is on
      fixture.window().SetDialogRunner([](QDialog&) { return int{QDialog::Rejected}; });
      QSignalSpy clicked(static_cast<QPushButton*>(fixture.button(press.button)),
                         &QPushButton::clicked);
      auto* field = static_cast<QLineEdit*>(fixture.button("editConfigurationFilter"));
      field->setFocus();
      QTest::sendKeyEvent(QTest::Click, field, press.key, QString::fromUtf8(press.text),
                          Qt::AltModifier);
      QTRY_COMPARE(clicked.count(), 1);
      QVERIFY2(field->text().isEmpty(), press.text);
    }
  }

  // A long status stays on one line, cut short to the width it has, with the whole text
  // in its tooltip: the trees keep their height, and a wider window shows more of it.
  void ALongStatusStaysOnOneLine() {
    Fixture fixture(kTwoServers);
    auto* status = fixture.window().findChild<ElidedLabel*>("lblStatus");
    status->SetFullText("a.htm");
    QApplication::processEvents();
    const int lineHeight = status->height();
    const int treeHeight = fixture.tree()->height();
    QStringList pages;
    for (int page = 0; page < 60; ++page) pages << QString("page%1.htm").arg(page);
    const QString whole =
        QString::fromUtf8("Другая программа изменила %1: прочитано заново.").arg(pages.join(", "));
    status->SetFullText(whole);
    QApplication::processEvents();
    QCOMPARE(status->height(), lineHeight);
    QCOMPARE(fixture.tree()->height(), treeHeight);
    QCOMPARE(status->toolTip(), whole);
    QVERIFY2(status->text().endsWith(QChar(0x2026)), qPrintable(status->text()));
    QVERIFY(status->fontMetrics().horizontalAdvance(status->text()) <=
            status->contentsRect().width());

    const qsizetype shown = status->text().size();
    fixture.window().resize(fixture.window().size() + QSize(300, 0));
    QApplication::processEvents();
    QVERIFY(status->text().size() > shown);
    QCOMPARE(status->height(), lineHeight);
  }

  void MissingConfigurationIsReportedThenTheWindowCloses() {
    Fixture fixture(std::nullopt);
    QCOMPARE(fixture.messages().size(), size_t{1});
    QCOMPARE(fixture.messages()[0].text,
             QString::fromUtf8("Конфигурация недоступна. Не удается прочитать файл ") +
                 QString::fromStdString(fixture.IniPath()) +
                 QString::fromUtf8(": файл или папка не существует."));
    QCOMPARE(fixture.messages()[0].caption, QString::fromUtf8("Ошибка"));
    QTRY_VERIFY(!fixture.window().isVisible());
  }

  // Escape asks and closes from every control; an open label editor takes it first, to
  // cancel the edit.
  void EscapeClosesFromAnyControlButAnOpenEditor() {
    for (const char* control : {"editConfigurationFilter", "tvConfiguration", "editHTMLFilter",
                                "tvHTML", "vleItemProperties", "btnAbout"}) {
      Fixture fixture(kTwoServers);
      QApplication::setActiveWindow(&fixture.window());
      auto* widget = fixture.window().findChild<QWidget*>(control);
      widget->setFocus();
      QTest::keyClick(widget, Qt::Key_Escape);
      QVERIFY2(!fixture.window().isVisible(), control);
    }

    Fixture fixture(kTwoServers);
    QApplication::setActiveWindow(&fixture.window());
    fixture.tree()->setFocus();
    QTest::keyClick(fixture.tree(), Qt::Key_F2);
    auto* editor = fixture.tree()->viewport()->findChild<QLineEdit*>();
    QVERIFY(editor != nullptr);
    QTest::keyClick(editor, Qt::Key_Escape);
    QVERIFY(fixture.window().isVisible());
    QVERIFY(!fixture.applyEnabled());  // F2 then Escape changes nothing
    QTest::keyClick(fixture.tree(), Qt::Key_Escape);
    QVERIFY(!fixture.window().isVisible());
    QVERIFY(fixture.messages().empty());
  }

  // Escape in a filter that holds text clears it, and the tree shows whole again; in an
  // empty filter it closes (asking first when something is unsaved).
  void EscapeClearsAFilterBeforeItCloses() {
    for (const char* control : {"editConfigurationFilter", "editHTMLFilter"}) {
      Fixture fixture(kTwoServers);
      fixture.Rename(fixture.tree()->topLevelItem(0)->child(1), "Gate");
      auto* filter = static_cast<QLineEdit*>(fixture.button(control));
      filter->setFocus();
      QTest::keyClicks(filter, "192");
      QTest::keyClick(filter, Qt::Key_Escape);
      QVERIFY2(filter->text().isEmpty(), control);
      QVERIFY2(fixture.window().isVisible(), control);
      QVERIFY(!fixture.tree()->topLevelItem(0)->isHidden());
      QVERIFY(fixture.messages().empty());

      fixture.answers().push_back(MessageAnswer::kNo);
      QTest::keyClick(filter, Qt::Key_Escape);
      QCOMPARE(fixture.messages().size(), size_t{1});
      QCOMPARE(fixture.messages()[0].text, QString::fromUtf8("Сохранить изменения?"));
      QVERIFY2(!fixture.window().isVisible(), control);
    }
  }
};

QTEST_MAIN(WndMainTest)
#include "wndmain_test.moc"
