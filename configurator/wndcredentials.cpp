/*
 * Builds and runs a fixed-size login and password dialog. The constructor places every control by
 * absolute geometry, wires OK to accept and Cancel to reject, and gives the password field a style
 * that masks with a bullet. The caller fills the fields with SetCredentials before showing the
 * dialog and reads Login and Password afterwards. Each showing re-masks the password, focuses the
 * login field and centres the dialog. The checkbox only switches the password between masked and
 * clear.
 */
#include "configurator/wndcredentials.h"

#include <QCheckBox>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProxyStyle>
#include <QPushButton>
#include <QScreen>
#include <QTextDocument>

#include "configurator/ansitext.h"
#include "configurator/formfont.h"
#include "configurator/paneactions.h"

namespace {

// Qt's own styles mask passwords with "●"; the dialog shows "•" instead.
class BulletPasswordStyle : public QProxyStyle {
 public:
  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* returnData) const override {
    if (hint == SH_LineEdit_PasswordCharacter) return 0x2022;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
  }
};

}  // namespace

TwndCredentials::TwndCredentials(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      Memo1_(new QPlainTextEdit(this)),
      Label1_(new QLabel(FromUtf8(kLoginLabel), this)),
      editLogin_(new QLineEdit(this)),
      Label2_(new QLabel(FromUtf8(kPasswordLabel), this)),
      editPassword_(new QLineEdit(this)),
      cbHidePassword_(new QCheckBox(FromUtf8(kHidePasswordBox), this)),
      btnOK_(new QPushButton(FromUtf8(kOkButton), this)),
      btnCancel_(new QPushButton(FromUtf8(kDialogCancelButton), this)) {
  setObjectName(QStringLiteral("wndCredentials"));
  setWindowTitle(QString());
  setFont(FormFont(font()));
  setFixedSize(225, 209);

  Memo1_->setObjectName(QStringLiteral("Memo1"));
  // The explanation is broken before its last two words, and leading blanks centre the two
  // lines. They stay two lines, never wrapped: where the family in use is wider than Tahoma,
  // the font is narrowed until the first one fits.
  const QString explanation = FromUtf8(kCredentialsExplanation);
  // The inner search starts one character before the last space, so it finds the space before the
  // second-to-last word. For "a b c d" the last space is at 5 and the one before it is at 3, so
  // lineBreak is 4 and the lines are "a b " and "c d". With a single space the break is 0 and the
  // whole text goes to the second line.
  const qsizetype lineBreak = explanation.lastIndexOf(' ', explanation.lastIndexOf(' ') - 1) + 1;
  const QString firstLine = QString(9, ' ') + explanation.left(lineBreak);
  Memo1_->setPlainText(firstLine + QLatin1Char('\n') + QString(8, ' ') +
                       explanation.mid(lineBreak));
  Memo1_->setReadOnly(true);
  Memo1_->setFrameShape(QFrame::NoFrame);
  Memo1_->setLineWrapMode(QPlainTextEdit::NoWrap);
  Memo1_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  Memo1_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  Memo1_->setTabChangesFocus(true);
  QFont bold = font();
  bold.setBold(true);
  // The usable width is the dialog's 225 pixels less the document margin on both sides and one
  // more pixel. A margin of 4 gives 225 - 8 - 1 = 216.
  const int textWidth = 225 - 2 * static_cast<int>(Memo1_->document()->documentMargin()) - 1;
  // Only the indented first line is measured, since it is the longer of the two by construction.
  Memo1_->setFont(NarrowedToFit(bold, [&](const QFont& candidate) {
    return QFontMetrics(candidate).horizontalAdvance(firstLine) <= textWidth;
  }));
  QPalette white = Memo1_->palette();
  white.setColor(QPalette::Base, Qt::white);
  Memo1_->setPalette(white);
  Memo1_->setGeometry(0, 0, 225, 41);

  Label1_->setObjectName(QStringLiteral("Label1"));
  Label1_->setGeometry(16, 52, 193, 14);
  editLogin_->setObjectName(QStringLiteral("editLogin"));
  editLogin_->setGeometry(16, 68, 193, 21);
  Label1_->setBuddy(editLogin_);

  Label2_->setObjectName(QStringLiteral("Label2"));
  Label2_->setGeometry(16, 98, 193, 14);
  editPassword_->setObjectName(QStringLiteral("editPassword"));
  editPassword_->setGeometry(16, 114, 193, 21);
  editPassword_->setEchoMode(QLineEdit::Password);
  Label2_->setBuddy(editPassword_);

  cbHidePassword_->setObjectName(QStringLiteral("cbHidePassword"));
  cbHidePassword_->setGeometry(16, 142, 193, 17);
  cbHidePassword_->setChecked(true);

  btnOK_->setObjectName(QStringLiteral("btnOK"));
  btnOK_->setGeometry(16, 172, 75, 25);
  btnOK_->setDefault(true);
  btnCancel_->setObjectName(QStringLiteral("btnCancel"));
  btnCancel_->setGeometry(134, 172, 75, 25);

  // Login comes first and the checkbox last, with the read-only explanation between Cancel and the
  // checkbox.
  QWidget::setTabOrder(editLogin_, editPassword_);
  QWidget::setTabOrder(editPassword_, btnOK_);
  QWidget::setTabOrder(btnOK_, btnCancel_);
  QWidget::setTabOrder(btnCancel_, Memo1_);
  QWidget::setTabOrder(Memo1_, cbHidePassword_);

  // Created after the field and owned by the dialog, so it outlives the field that uses it.
  auto* passwordStyle = new BulletPasswordStyle;
  passwordStyle->setParent(this);
  editPassword_->setStyle(passwordStyle);

  connect(cbHidePassword_, &QCheckBox::clicked, this, &TwndCredentials::cbHidePasswordClick);
  connect(btnOK_, &QPushButton::clicked, this, &QDialog::accept);
  connect(btnCancel_, &QPushButton::clicked, this, &QDialog::reject);
}

void TwndCredentials::SetCredentials(const QString& login, const QString& password) {
  editLogin_->setText(login);
  editPassword_->setText(password);
}

QString TwndCredentials::Login() const { return editLogin_->text(); }
QString TwndCredentials::Password() const { return editPassword_->text(); }

void TwndCredentials::showEvent(QShowEvent* event) {
  // Whatever the box showed when the dialog was last closed, it opens masked.
  cbHidePassword_->setChecked(true);
  // The echo mode is set directly because setChecked does not emit clicked, so cbHidePasswordClick
  // would not run here.
  editPassword_->setEchoMode(QLineEdit::Password);
  editLogin_->setFocus();
  // The frame geometry is centred rather than the client area, so the title bar counts. Without a
  // screen the dialog keeps its position.
  if (const QScreen* desktop = screen()) {
    QRect frame = frameGeometry();
    frame.moveCenter(desktop->availableGeometry().center());
    move(frame.topLeft());
  }
  QDialog::showEvent(event);
}

void TwndCredentials::keyPressEvent(QKeyEvent* event) {
  // No button answers to Escape here: the key leaves the dialog open.
  if (event->key() == Qt::Key_Escape) {
    // Accepting the event and returning skips QDialog's own handling, which would call reject on
    // Escape.
    event->accept();
    return;
  }
  QDialog::keyPressEvent(event);
}

void TwndCredentials::cbHidePasswordClick() {
  // The slot is connected to clicked, so it follows only the user's clicks on the box.
  editPassword_->setEchoMode(cbHidePassword_->isChecked() ? QLineEdit::Password
                                                          : QLineEdit::Normal);
}
