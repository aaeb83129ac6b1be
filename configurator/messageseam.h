#pragma once

#include <QString>

class QWidget;

enum class MessageIcon { kError, kWarning, kInformation };

// Where the configurator's message boxes go. The window shows every message through
// one seam, so that tests can record what would have been shown instead of blocking
// on a modal box.
class MessageSeam {
 public:
  virtual ~MessageSeam() = default;
  // Shows `text` under `caption` with `icon`, owned by `owner`; returns when it is closed.
  virtual void Show(QWidget* owner, const QString& text, const QString& caption,
                    MessageIcon icon) = 0;
};

// The seam of the running program: a modal QMessageBox.
class MessageBoxSeam : public MessageSeam {
 public:
  void Show(QWidget* owner, const QString& text, const QString& caption, MessageIcon icon) override;
};
