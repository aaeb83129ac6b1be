/*
 * Wraps the message seam in SeamQuestions and passes the text, as UTF-16, to the overload that
 * checks and questions.
 */
#include "configurator/typedtext.h"

#include "configurator/ansitext.h"
#include "configurator/cameraeditor.h"

bool AcceptTypedText(MessageSeam& messages, QWidget* owner, const QString& text,
                     TextDestination destination) {
  SeamQuestions questions([&messages]() -> MessageSeam& { return messages; }, owner);
  return AcceptTypedText(questions, Utf16Of(text), destination);
}
