#include "configurator/typedtext.h"

#include "configurator/ansitext.h"
#include "configurator/messagetexts.h"

bool AcceptTypedText(MessageSeam& messages, QWidget* owner, const QString& text,
                     TextDestination destination) {
  const TextCheck check = CheckStorableText(Utf16Of(text), destination);
  if (check.problem == TextProblem::kNone) return true;
  messages.Show(owner, RefusedTextMessage(check), QStringLiteral("Ошибка"), MessageIcon::kWarning);
  return false;
}
