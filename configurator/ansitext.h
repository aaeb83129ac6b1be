#pragma once

#include <QString>
#include <string>
#include <string_view>

// The configurator's 8-bit texts (stream.ini, applet values) are Windows-1251; the
// windows work with QString. These convert at that edge.
QString FromAnsi(std::string_view text);
std::string ToAnsi(const QString& text);
