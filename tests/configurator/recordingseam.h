#pragma once

#include <QString>
#include <deque>
#include <vector>

#include "configurator/messageseam.h"

// A message the window would have shown; a question is recorded with kQuestion.
struct RecordedMessage {
  QString text;
  QString caption;
  MessageIcon icon;
};

// Keeps every message instead of showing it, so no widget test waits on a box. Questions
// take the answers queued in `answers`, Да when none is left.
class RecordingSeam : public MessageSeam {
 public:
  explicit RecordingSeam(std::vector<RecordedMessage>* messages,
                         std::deque<MessageAnswer>* answers = nullptr)
      : messages_(messages), answers_(answers) {}
  void Show(QWidget*, const QString& text, const QString& caption, MessageIcon icon) override {
    messages_->push_back({text, caption, icon});
  }
  MessageAnswer Ask(QWidget*, const QString& text, const QString& caption, AnswerChoice) override {
    messages_->push_back({text, caption, MessageIcon::kQuestion});
    if (answers_ == nullptr || answers_->empty()) return MessageAnswer::kYes;
    const MessageAnswer answer = answers_->front();
    answers_->pop_front();
    return answer;
  }

 private:
  std::vector<RecordedMessage>* messages_;
  std::deque<MessageAnswer>* answers_;
};
