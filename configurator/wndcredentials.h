#pragma once

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// The dialog in which the administrator sets a server's anonymous-access login and
// password. Created once and shown modally as often as needed; OK accepts, Отмена and the
// close box reject, Escape does nothing.
class TwndCredentials : public QDialog {
  Q_OBJECT

 public:
  explicit TwndCredentials(QWidget* parent = nullptr);

  // Fills the two fields before the dialog is shown.
  void SetCredentials(const QString& login, const QString& password);
  // The fields' texts as typed; meaningful after the dialog was accepted.
  QString Login() const;
  QString Password() const;

 protected:
  // Every showing starts with the password masked and the box ticked.
  void showEvent(QShowEvent* event) override;
  // Escape is swallowed, so it cannot close the dialog.
  void keyPressEvent(QKeyEvent* event) override;

 private slots:
  // Masks the password while the box is ticked and shows it in clear otherwise.
  void cbHidePasswordClick();

 private:
  QPlainTextEdit* Memo1_;
  QLabel* Label1_;
  QLineEdit* editLogin_;
  QLabel* Label2_;
  QLineEdit* editPassword_;
  QCheckBox* cbHidePassword_;
  QPushButton* btnOK_;
  QPushButton* btnCancel_;
};
