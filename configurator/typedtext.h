#pragma once

#include <QString>

#include "configurator/messageseam.h"
#include "configurator/storabletext.h"

class QWidget;

// Whether `text` can go to `destination` unchanged; when it cannot, says why through
// `messages`, owned by `owner`.
bool AcceptTypedText(MessageSeam& messages, QWidget* owner, const QString& text,
                     TextDestination destination);
