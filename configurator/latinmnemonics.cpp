#include "configurator/latinmnemonics.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <optional>

#include "configurator/latinkeys.h"

LatinMnemonics::LatinMnemonics(QWidget* window) : QObject(window), window_(window) {
  // The key press goes to the control that has the focus, a line edit among them, which
  // would type the letter: the application's filter sees it first.
  qApp->installEventFilter(this);
}

void LatinMnemonics::Add(QAbstractButton* button) {
  const std::optional<char> key = LatinKeyOfMnemonic(button->text().toStdU16String());
  if (!key) return;
  // Qt's keys of Latin letters and of these signs are their upper-case codes.
  buttons_[QChar::fromLatin1(*key).toUpper().unicode()] = button;
}

bool LatinMnemonics::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress || !watched->isWidgetType() ||
      static_cast<QWidget*>(watched)->window() != window_) {
    return false;
  }
  const auto* key = static_cast<QKeyEvent*>(event);
  if (key->modifiers() != Qt::AltModifier) return false;
  const auto found = buttons_.find(key->key());
  if (found == buttons_.end()) return false;
  QAbstractButton* button = found->second;
  if (!button->isVisible() || !button->isEnabled()) return false;
  // What the mnemonic itself does.
  button->setFocus(Qt::ShortcutFocusReason);
  button->animateClick();
  return true;
}
