#pragma once

#include <QString>
#include <vector>

#include "configurator/messageseam.h"

// A message the window would have shown.
struct RecordedMessage {
  QString text;
  QString caption;
  MessageIcon icon;
};

// Keeps every message instead of showing it, so no widget test waits on a box.
class RecordingSeam : public MessageSeam {
 public:
  explicit RecordingSeam(std::vector<RecordedMessage>* messages) : messages_(messages) {}
  void Show(QWidget*, const QString& text, const QString& caption, MessageIcon icon) override {
    messages_->push_back({text, caption, icon});
  }

 private:
  std::vector<RecordedMessage>* messages_;
};
