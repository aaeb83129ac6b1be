#pragma once

#include <QString>
#include <vector>

#include "site/pages.h"
#include "configurator/storabletext.h"

// The texts of the configurator's messages that say why something was not kept.

// Why a typed text is refused; empty for a text without a problem.
QString RefusedTextMessage(const TextCheck& check);

// One line per applet value a page did not take, with the reason.
QString WriteProblemsMessage(const std::vector<AppletWriteProblem>& problems);
