#pragma once

#include <QDialog>
#include <QUrl>

class QLabel;

// The About window: a picture with the program's name, version and maker, and the maker's
// web address as a link. Only labels lie on it, none of which takes the keyboard focus, so
// every key reaches the window; Escape closes it.
class TwndAbout : public QDialog {
  Q_OBJECT

 public:
  explicit TwndAbout(QWidget* parent = nullptr);

  // The maker's web address that the link shows and opens.
  static QUrl MakerAddress();

 protected:
  // Routes the pointer moves over the picture and the link, and the link's clicks.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private slots:
  // The hand while the pointer is strictly inside the link.
  void lblMailToMouseMove(const QPoint& position);
  // The arrow again once the pointer is back over the picture.
  void Image1MouseMove();
  // The wait pointer, then the address is handed to the desktop's browser.
  void lblMailToClick();

 private:
  QLabel* Image1_;
  QLabel* lblName_;
  QLabel* lblVersion_;
  QLabel* lblMailTo_;
  QLabel* lblProduct_;
  QLabel* Label1_;
};
