#include "configurator/messageseam.h"

#include <QMessageBox>

void MessageBoxSeam::Show(QWidget* owner, const QString& text, const QString& caption,
                          MessageIcon icon) {
  QMessageBox box(owner);
  box.setText(text);
  box.setWindowTitle(caption);
  switch (icon) {
    case MessageIcon::kError:
      box.setIcon(QMessageBox::Critical);
      break;
    case MessageIcon::kWarning:
      box.setIcon(QMessageBox::Warning);
      break;
    case MessageIcon::kInformation:
      box.setIcon(QMessageBox::Information);
      break;
  }
  box.exec();
}
