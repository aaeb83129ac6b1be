#pragma once

#include <QObject>
#include <map>

class QAbstractButton;
class QWidget;

// Presses a window's buttons by Alt and the key of their Cyrillic mnemonic while a Latin
// layout is active: "&Готово" by Alt+U, as Г sits on the U key of the Russian layout.
//
// The Cyrillic mnemonic stays the button's only shortcut. With the Russian layout active
// the platform may offer both the Cyrillic and the Latin key for one press, and two
// shortcuts on one key would be ambiguous, so that neither fired. A Latin Alt+letter that
// no shortcut took arrives as a key press, and only then presses the button: one path
// fires in either layout.
class LatinMnemonics : public QObject {
  Q_OBJECT

 public:
  // Watches the key presses that reach the controls of `window`.
  explicit LatinMnemonics(QWidget* window);

  // Adds `button`, whose text marks its Cyrillic mnemonic with '&'; a button without one
  // is left out.
  void Add(QAbstractButton* button);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget* window_;
  std::map<int, QAbstractButton*> buttons_;  // by Qt::Key of the Latin letter
};
