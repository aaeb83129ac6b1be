#pragma once

#include <QString>

class QWidget;

// The white band at the top of the main window: the header picture and, beside it,
// `explanation` in bold.
QWidget* MakeWindowHeader(const QString& explanation);
