/*
 * Lets tests run the editor without message boxes: both calls append to the public messages list
 * in call order, so a test checks counts and texts afterwards, and captions are dropped while a
 * question is stored with the question icon.
 */
#pragma once

#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "configurator/editorquestions.h"

// Records every message; questions take the queued answers, Да when none is left.
class RecordedQuestions : public EditorQuestions {
 public:
  explicit RecordedQuestions(std::deque<MessageAnswer> answers) : answers_(std::move(answers)) {}
  void Show(std::string_view text, std::string_view, MessageIcon icon) override {
    messages.push_back({std::string(text), icon});
  }
  MessageAnswer Ask(std::string_view text, std::string_view, AnswerChoice) override {
    messages.push_back({std::string(text), MessageIcon::kQuestion});
    // An empty queue still answers any number of questions, so tests built with {} never run out.
    if (answers_.empty()) return MessageAnswer::kYes;
    const MessageAnswer answer = answers_.front();
    answers_.pop_front();
    return answer;
  }

  struct Message {
    std::string text;
    MessageIcon icon;
  };
  std::vector<Message> messages;

 private:
  std::deque<MessageAnswer> answers_;
};
