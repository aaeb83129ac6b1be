#include "configurator/latinmnemonics.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <optional>

namespace {

// The Russian ЙЦУКЕН layout over the Latin QWERTY one: the letter of one string is on
// the key of the other's letter at the same position.
const QString kCyrillicKeys = QStringLiteral("йцукенгшщзхъфывапролджэячсмитьбюё");
const QString kLatinKeys = QStringLiteral("qwertyuiop[]asdfghjkl;'zxcvbnm,.`");

// The Qt::Key of the Latin key that carries the mnemonic letter of `text`.
std::optional<int> LatinKeyOfMnemonic(const QString& text) {
  for (qsizetype at = text.indexOf('&'); at >= 0 && at + 1 < text.size();
       at = text.indexOf('&', at + 2)) {
    if (text[at + 1] == '&') continue;  // "&&" is a plain ampersand
    const qsizetype position = kCyrillicKeys.indexOf(text[at + 1].toLower());
    if (position < 0) return std::nullopt;
    // Qt's keys of Latin letters and of these signs are their upper-case codes.
    return static_cast<int>(kLatinKeys[position].toUpper().unicode());
  }
  return std::nullopt;
}

}  // namespace

LatinMnemonics::LatinMnemonics(QWidget* window) : QObject(window), window_(window) {
  // The key press goes to the control that has the focus, a line edit among them, which
  // would type the letter: the application's filter sees it first.
  qApp->installEventFilter(this);
}

void LatinMnemonics::Add(QAbstractButton* button) {
  if (const std::optional<int> key = LatinKeyOfMnemonic(button->text())) buttons_[*key] = button;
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
