// The credentials dialog, the About window and the configurator's pictures, driven through
// their controls, keys and pointer events. Runs with QT_QPA_PLATFORM=offscreen; modal dialogs
// are ended from a single-shot timer, never waited on.

#include <QCheckBox>
#include <QDesktopServices>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <QUrl>
#include <QtTest>
#include <functional>

#include "configurator/pictures.h"
#include "configurator/wndabout.h"
#include "configurator/wndcredentials.h"

namespace {

// Finds a control by object name anywhere under window; qFatal stops the whole run when the name
// is missing, so a renamed control fails loudly instead of being dereferenced as null.
template <typename Widget>
Widget* Control(QWidget& window, const char* name) {
  auto* control = window.findChild<Widget*>(QString::fromLatin1(name));
  if (control == nullptr) qFatal("no control %s", name);
  return control;
}

// Runs `whileShown` once the modal dialog is up, then returns the dialog's result.
int ExecWhile(QDialog& dialog, const std::function<void()>& whileShown) {
  // A zero-delay timer fires only once exec has started the dialog's event loop. whileShown must
  // end the dialog by accepting, rejecting or closing it, or exec never returns. Tying the timer
  // to dialog drops the call if the dialog is destroyed first.
  QTimer::singleShot(0, &dialog, whileShown);
  return dialog.exec();
}

// Types `text` key by key; QTest::keyClicks takes Latin-1 only.
void Type(QWidget* field, const QString& text) {
  // Each character goes out as event text with Qt::Key_unknown, which the line edit inserts as
  // typed, so the Cyrillic rows reach the field intact.
  for (QChar character : text) {
    QTest::sendKeyEvent(QTest::Click, field, Qt::Key_unknown, QString(character), Qt::NoModifier);
  }
}

void SendMouseMove(QWidget* widget, QPoint position) {
  // A move with no button held, as when the pointer hovers; the global position is derived from
  // the widget so both positions agree.
  QMouseEvent move(QEvent::MouseMove, position, widget->mapToGlobal(position), Qt::NoButton,
                   Qt::NoButton, Qt::NoModifier);
  // sendEvent delivers at once, so the cursor can be checked on the next line without turning the
  // event loop.
  QCoreApplication::sendEvent(widget, &move);
}

}  // namespace

// Stands in for the browser: records the addresses the desktop was asked to open.
class UrlRecorder : public QObject {
  Q_OBJECT

 public:
  QList<QUrl> opened;

 public slots:
  // QDesktopServices calls this by the name passed to setUrlHandler, so the slot's name and its
  // const QUrl& argument must stay as they are.
  void Open(const QUrl& url) { opened.append(url); }
};

// Each private slot is one test; a slot ending in _data fills the rows that the slot of the same
// name then runs once per row.
class DialogsTest : public QObject {
  Q_OBJECT

 private slots:
  void CredentialsOkGivesTheTypedTexts_data();
  void CredentialsOkGivesTheTypedTexts();
  void CredentialsCancelAndCloseBoxReject_data();
  void CredentialsCancelAndCloseBoxReject();
  void CredentialsEscapeKeepsTheDialogOpen();
  void CredentialsBoxTogglesTheMask();
  void CredentialsEachShowingMasksAgain();
  void CredentialsTabOrder();

  void AboutTexts_data();
  void AboutTexts();
  void AboutEscapeClosesAndNothingTakesTheFocus();
  void AboutPointerOverLinkAndPicture();
  void AboutClickOnLinkWaitsAndOpensTheAddress();

  void IconsHaveEverySizeAndAGreyedLook_data();
  void IconsHaveEverySizeAndAGreyedLook();
  void PicturesHaveTheirSizes_data();
  void PicturesHaveTheirSizes();
  void IndexesOutOfRangeGiveNothing();
};

void DialogsTest::CredentialsOkGivesTheTypedTexts_data() {
  QTest::addColumn<QString>("login");
  QTest::addColumn<QString>("password");
  QTest::addColumn<bool>("byEnter");
  QTest::newRow("OK button") << "viewer"
                             << "s3cret" << false;
  QTest::newRow("Enter in the password field") << "viewer"
                                               << "s3cret" << true;
  QTest::newRow("Cyrillic") << QStringLiteral("Гость") << QStringLiteral("пароль") << false;
  QTest::newRow("both emptied") << ""
                                << "" << false;
  QTest::newRow("blanks kept") << " a b "
                               << "  " << false;
}

// The old texts are set first and the fields cleared before typing, so a pass shows the dialog
// returns what was typed rather than what it was given; the "blanks kept" row shows nothing is
// trimmed.
void DialogsTest::CredentialsOkGivesTheTypedTexts() {
  QFETCH(QString, login);
  QFETCH(QString, password);
  QFETCH(bool, byEnter);
  TwndCredentials dialog;
  dialog.SetCredentials("old login", "old password");

  const int result = ExecWhile(dialog, [&] {
    auto* editLogin = Control<QLineEdit>(dialog, "editLogin");
    auto* editPassword = Control<QLineEdit>(dialog, "editPassword");
    editLogin->clear();
    Type(editLogin, login);
    editPassword->clear();
    Type(editPassword, password);
    if (byEnter) {
      // Return in the password field must accept the dialog just as the OK button does.
      QTest::keyClick(editPassword, Qt::Key_Return);
    } else {
      QTest::mouseClick(Control<QPushButton>(dialog, "btnOK"), Qt::LeftButton);
    }
  });

  QCOMPARE(result, QDialog::Accepted);
  QCOMPARE(dialog.Login(), login);
  QCOMPARE(dialog.Password(), password);
}

void DialogsTest::CredentialsCancelAndCloseBoxReject_data() {
  QTest::addColumn<bool>("byCloseBox");
  QTest::newRow("Отмена") << false;
  QTest::newRow("close box") << true;
}

void DialogsTest::CredentialsCancelAndCloseBoxReject() {
  QFETCH(bool, byCloseBox);
  TwndCredentials dialog;
  dialog.SetCredentials("login", "password");

  const int result = ExecWhile(dialog, [&] {
    QTest::keyClicks(Control<QLineEdit>(dialog, "editLogin"), "changed");
    if (byCloseBox) {
      // close() on a shown QDialog ends it as rejected, the same result the Отмена button must
      // give.
      dialog.close();
    } else {
      QTest::mouseClick(Control<QPushButton>(dialog, "btnCancel"), Qt::LeftButton);
    }
  });

  QCOMPARE(result, QDialog::Rejected);
  QVERIFY(!dialog.isVisible());
}

void DialogsTest::CredentialsEscapeKeepsTheDialogOpen() {
  TwndCredentials dialog;
  QStringList stillOpen;

  const int result = ExecWhile(dialog, [&] {
    // Escape reaches the dialog from whichever control has the focus.
    for (const char* name :
         {"editLogin", "editPassword", "btnOK", "btnCancel", "Memo1", "cbHidePassword"}) {
      auto* control = Control<QWidget>(dialog, name);
      control->setFocus();
      QTest::keyClick(control, Qt::Key_Escape);
      // A plain QDialog rejects on Escape, so each name collected here is a control from which
      // this dialog ignored the key.
      if (dialog.isVisible()) stillOpen << name;
    }
    // Ends exec once every control is tried; the Accepted result shows that nothing had closed the
    // dialog before.
    dialog.accept();
  });

  QCOMPARE(result, QDialog::Accepted);
  QCOMPARE(stillOpen, QStringList({"editLogin", "editPassword", "btnOK", "btnCancel", "Memo1",
                                   "cbHidePassword"}));
}

void DialogsTest::CredentialsBoxTogglesTheMask() {
  TwndCredentials dialog;
  dialog.show();
  auto* editPassword = Control<QLineEdit>(dialog, "editPassword");
  auto* cbHidePassword = Control<QCheckBox>(dialog, "cbHidePassword");
  QCOMPARE(editPassword->echoMode(), QLineEdit::Password);
  QCOMPARE(editPassword->style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter, nullptr,
                                            editPassword),
           0x2022);  // "•"

  // The box starts checked with the password masked; clearing it shows the text, and checking it
  // again masks it.
  QTest::mouseClick(cbHidePassword, Qt::LeftButton);
  QVERIFY(!cbHidePassword->isChecked());
  QCOMPARE(editPassword->echoMode(), QLineEdit::Normal);

  QTest::mouseClick(cbHidePassword, Qt::LeftButton);
  QVERIFY(cbHidePassword->isChecked());
  QCOMPARE(editPassword->echoMode(), QLineEdit::Password);
}

void DialogsTest::CredentialsEachShowingMasksAgain() {
  TwndCredentials dialog;
  auto* editPassword = Control<QLineEdit>(dialog, "editPassword");
  auto* cbHidePassword = Control<QCheckBox>(dialog, "cbHidePassword");
  dialog.show();
  QTest::mouseClick(cbHidePassword, Qt::LeftButton);
  QCOMPARE(editPassword->echoMode(), QLineEdit::Normal);
  dialog.hide();

  // Showing again must reset the box to checked and mask the password, whatever state was left
  // when it was hidden.
  dialog.show();

  QVERIFY(cbHidePassword->isChecked());
  QCOMPARE(editPassword->echoMode(), QLineEdit::Password);
}

void DialogsTest::CredentialsTabOrder() {
  TwndCredentials dialog;
  dialog.show();
  dialog.activateWindow();
  // Only an active window has a focus widget, so focusWidget would be null without this wait.
  QVERIFY(QTest::qWaitForWindowActive(&dialog));

  QStringList visited{QApplication::focusWidget()->objectName()};
  // Six Tabs pass the six controls and wrap to the first, so the list checks both the order and
  // that editLogin holds the focus on showing.
  for (int press = 0; press < 6; ++press) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    visited << QApplication::focusWidget()->objectName();
  }

  QCOMPARE(visited, QStringList({"editLogin", "editPassword", "btnOK", "btnCancel", "Memo1",
                                 "cbHidePassword", "editLogin"}));
}

void DialogsTest::AboutTexts_data() {
  QTest::addColumn<QString>("label");
  QTest::addColumn<QString>("text");
  // Texts are compared exactly, so the trailing blank in lblName's text is part of what is
  // checked.
  QTest::newRow("lblName") << "lblName"
                           << QStringLiteral("Программа конфигурирования веб-трансляции ");
  QTest::newRow("lblVersion") << "lblVersion" << QStringLiteral("Версия 1.1.0.2");
  // The link label shows only the host part of the maker's address.
  QTest::newRow("lblMailTo") << "lblMailTo" << TwndAbout::MakerAddress().host();
  QTest::newRow("lblProduct") << "lblProduct" << QStringLiteral("Продукция компании");
  QTest::newRow("Label1") << "Label1" << QStringLiteral("ОАО «ВЕЛАРИС»");
}

void DialogsTest::AboutTexts() {
  QFETCH(QString, label);
  QFETCH(QString, text);
  TwndAbout about;
  QCOMPARE(Control<QLabel>(about, label.toLatin1().constData())->text(), text);
}

void DialogsTest::AboutEscapeClosesAndNothingTakesTheFocus() {
  TwndAbout about;
  about.show();
  about.activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(&about));
  // No control takes the focus, so the Escape below can reach the window only through the window
  // system.
  QCOMPARE(QApplication::focusWidget(), nullptr);

  // Through the window system, the way a key pressed on the desktop arrives.
  QTest::keyClick(about.windowHandle(), Qt::Key_Escape);

  QVERIFY(!about.isVisible());
}

void DialogsTest::AboutPointerOverLinkAndPicture() {
  TwndAbout about;
  about.show();
  auto* link = Control<QLabel>(about, "lblMailTo");
  auto* picture = Control<QLabel>(about, "Image1");
  const QPoint inside = link->rect().center();
  // The label's leftmost column at half its height: on the boundary, not strictly inside.
  const QPoint onTheEdge(0, link->height() / 2);

  SendMouseMove(link, onTheEdge);
  // The pointer shape is read from the About window itself, not from the label.
  QCOMPARE(about.cursor().shape(), Qt::ArrowCursor);
  SendMouseMove(link, inside);
  QCOMPARE(about.cursor().shape(), Qt::PointingHandCursor);
  SendMouseMove(link, onTheEdge);  // only a move strictly inside changes the pointer
  QCOMPARE(about.cursor().shape(), Qt::PointingHandCursor);
  // Only a move over the picture puts the arrow back after the hand.
  SendMouseMove(picture, QPoint(40, 40));
  QCOMPARE(about.cursor().shape(), Qt::ArrowCursor);
}

void DialogsTest::AboutClickOnLinkWaitsAndOpensTheAddress() {
  const QString scheme = TwndAbout::MakerAddress().scheme();
  UrlRecorder browser;
  // Routes openUrl for the address's scheme to browser.Open, so no real program starts; it is
  // removed right after the click so no later test reaches a recorder that is gone.
  QDesktopServices::setUrlHandler(scheme, &browser, "Open");
  TwndAbout about;
  about.show();
  QVERIFY(QTest::qWaitForWindowExposed(&about));

  QTest::mouseClick(Control<QLabel>(about, "lblMailTo"), Qt::LeftButton);
  QDesktopServices::unsetUrlHandler(scheme);

  // These checks run right after the click, so the address must be opened and the wait cursor set
  // while the click is handled, with the window still up.
  QCOMPARE(about.cursor().shape(), Qt::WaitCursor);
  QCOMPARE(browser.opened, QList<QUrl>{TwndAbout::MakerAddress()});
  QVERIFY(about.isVisible());
}

void DialogsTest::IconsHaveEverySizeAndAGreyedLook_data() {
  QTest::addColumn<QIcon>("icon");
  // Three camera tree nodes, three page tree nodes, five configuration actions, two page actions
  // and the program icon: fourteen rows.
  for (int index = 0; index < 3; ++index) {
    QTest::addRow("camera tree node %d", index) << pictures::CameraTreeNode(index);
    QTest::addRow("page tree node %d", index) << pictures::PageTreeNode(index);
  }
  for (int index = 0; index < 5; ++index) {
    QTest::addRow("configuration action %d", index) << pictures::ConfigurationAction(index);
  }
  for (int index = 0; index < 2; ++index) {
    QTest::addRow("page action %d", index) << pictures::PageAction(index);
  }
  QTest::newRow("program icon") << pictures::ProgramIcon();
}

void DialogsTest::IconsHaveEverySizeAndAGreyedLook() {
  QFETCH(QIcon, icon);
  QVERIFY(!icon.isNull());
  for (int side : {16, 24}) {
    const QImage normal = icon.pixmap(QSize(side, side)).toImage();
    QCOMPARE(normal.size(), QSize(side, side));
    const QImage disabled = icon.pixmap(QSize(side, side), QIcon::Disabled).toImage();
    QCOMPARE(disabled.size(), QSize(side, side));
    QVERIFY(disabled != normal);
    // Fully transparent pixels are skipped because their colour is never seen. Every other pixel
    // of the disabled image must have equal red, green and blue, and painted makes sure at least
    // one such pixel exists.
    bool colourless = true;
    bool painted = false;
    for (int y = 0; y < side; ++y) {
      for (int x = 0; x < side; ++x) {
        const QColor pixel = disabled.pixelColor(x, y);
        if (pixel.alpha() == 0) continue;
        painted = true;
        colourless = colourless && pixel.red() == pixel.green() && pixel.green() == pixel.blue();
      }
    }
    QVERIFY(painted);
    QVERIFY(colourless);
  }
}

void DialogsTest::PicturesHaveTheirSizes_data() {
  QTest::addColumn<QPixmap>("picture");
  QTest::addColumn<QSize>("size");
  QTest::newRow("header") << pictures::HeaderPicture() << QSize(169, 67);
  QTest::newRow("decoration 0") << pictures::Decoration(0) << QSize(21, 22);
  QTest::newRow("decoration 1") << pictures::Decoration(1) << QSize(21, 20);
  QTest::newRow("About background") << pictures::AboutBackground() << QSize(460, 214);
}

void DialogsTest::PicturesHaveTheirSizes() {
  QFETCH(QPixmap, picture);
  QFETCH(QSize, size);
  QVERIFY(!picture.isNull());
  QCOMPARE(picture.size(), size);
}

void DialogsTest::IndexesOutOfRangeGiveNothing() {
  // Each index is one past its set's last, or -1, and must give a null icon or pixmap.
  QVERIFY(pictures::CameraTreeNode(3).isNull());
  QVERIFY(pictures::ConfigurationAction(-1).isNull());
  QVERIFY(pictures::ConfigurationAction(5).isNull());
  QVERIFY(pictures::PageTreeNode(3).isNull());
  QVERIFY(pictures::PageAction(2).isNull());
  QVERIFY(pictures::Decoration(2).isNull());
}

// QTEST_MAIN builds the application and runs every private slot; the .moc include is needed
// because the Q_OBJECT classes are declared in this .cc file.
QTEST_MAIN(DialogsTest)
#include "dialogs_test.moc"
