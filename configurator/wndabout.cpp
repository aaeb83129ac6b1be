#include "configurator/wndabout.h"

#include <QDesktopServices>
#include <QFontMetrics>
#include <QLabel>
#include <QMouseEvent>
#include <QScreen>

#include "configurator/ansitext.h"
#include "configurator/formfont.h"
#include "configurator/pictures.h"
#include "configurator/windowtexts.h"

namespace {

// The texts lie in a column over the light right part of the picture.
constexpr int kColumnLeft = 266;
constexpr int kColumnWidth = 184;

}  // namespace

TwndAbout::TwndAbout(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint),
      Image1_(new QLabel(this)),
      lblName_(new QLabel(FromUtf8(kAboutProgramName), this)),
      lblVersion_(new QLabel(FromUtf8(kAboutVersionPrefix) + QStringLiteral(KIT_VERSION), this)),
      lblMailTo_(new QLabel(MakerAddress().host(), this)),
      lblProduct_(new QLabel(FromUtf8(kAboutProduct), this)),
      Label1_(new QLabel(FromUtf8(kAboutMaker), this)) {
  setObjectName(QStringLiteral("wndAbout"));
  setWindowTitle(FromUtf8(kAboutCaption));
  setFixedSize(459, 213);
  QFont bold = FormFont(font());
  bold.setBold(true);
  setFont(bold);

  Image1_->setObjectName(QStringLiteral("Image1"));
  Image1_->setPixmap(pictures::AboutBackground());
  Image1_->setGeometry(0, 0, 460, 214);
  Image1_->setMouseTracking(true);
  Image1_->installEventFilter(this);

  const struct {
    QLabel* label;
    const char* name;
    int top;
  } texts[] = {{lblName_, "lblName", 24},
               {lblVersion_, "lblVersion", 96},
               {lblProduct_, "lblProduct", 144},
               {Label1_, "Label1", 162}};
  for (const auto& text : texts) {
    text.label->setObjectName(QString::fromLatin1(text.name));
    text.label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    text.label->setGeometry(kColumnLeft, text.top, kColumnWidth, text.label->sizeHint().height());
    // The pointer over a text counts as over the picture beneath it.
    text.label->setAttribute(Qt::WA_TransparentForMouseEvents);
  }
  // The name wraps into two lines whose bottom stays put however the words break; where the
  // family in use is wider than Tahoma, it is narrowed until two lines hold it.
  const int twoLines = 2 * fontMetrics().lineSpacing();
  lblName_->setFont(NarrowedToFit(font(), [&](const QFont& candidate) {
    const QRect wrapped = QFontMetrics(candidate).boundingRect(
        QRect(0, 0, kColumnWidth, 10 * twoLines), Qt::TextWordWrap, lblName_->text());
    return wrapped.height() <= twoLines;
  }));
  lblName_->setWordWrap(true);
  lblName_->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
  lblName_->setGeometry(kColumnLeft, 24, kColumnWidth, twoLines + 2);

  // The link is only as wide as its text, so the hand shows over the address alone.
  lblMailTo_->setObjectName(QStringLiteral("lblMailTo"));
  QPalette blue = lblMailTo_->palette();
  blue.setColor(QPalette::WindowText, Qt::blue);
  lblMailTo_->setPalette(blue);
  QFont underlined = font();
  underlined.setUnderline(true);
  lblMailTo_->setFont(underlined);
  const QSize linkSize = lblMailTo_->sizeHint();
  lblMailTo_->setGeometry(kColumnLeft + (kColumnWidth - linkSize.width()) / 2, 117,
                          linkSize.width(), linkSize.height());
  lblMailTo_->setMouseTracking(true);
  lblMailTo_->installEventFilter(this);

  if (const QScreen* desktop = screen()) {
    QRect frame = frameGeometry();
    frame.moveCenter(desktop->availableGeometry().center());
    move(frame.topLeft());
  }
}

QUrl TwndAbout::MakerAddress() { return QUrl(FromUtf8(kMakerAddress)); }

bool TwndAbout::eventFilter(QObject* watched, QEvent* event) {
  if (watched == Image1_ && event->type() == QEvent::MouseMove) {
    Image1MouseMove();
  } else if (watched == lblMailTo_ && event->type() == QEvent::MouseMove) {
    lblMailToMouseMove(static_cast<QMouseEvent*>(event)->position().toPoint());
  } else if (watched == lblMailTo_ && event->type() == QEvent::MouseButtonRelease) {
    const auto* click = static_cast<QMouseEvent*>(event);
    if (click->button() == Qt::LeftButton &&
        lblMailTo_->rect().contains(click->position().toPoint())) {
      lblMailToClick();
    }
  }
  return QDialog::eventFilter(watched, event);
}

void TwndAbout::lblMailToMouseMove(const QPoint& position) {
  if (position.x() > 0 && position.x() < lblMailTo_->width() && position.y() > 0 &&
      position.y() < lblMailTo_->height()) {
    setCursor(Qt::PointingHandCursor);
  }
}

void TwndAbout::Image1MouseMove() { setCursor(Qt::ArrowCursor); }

void TwndAbout::lblMailToClick() {
  // The browser may take a while to come up; the wait pointer shows that the click was taken.
  setCursor(Qt::WaitCursor);
  QDesktopServices::openUrl(MakerAddress());
}
