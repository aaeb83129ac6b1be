#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "configurator/storabletext.h"
#include "site/pagemerge.h"

// Between the terminal's texts (UTF-8) and the files' (Windows-1251): names typed on the
// command line go into stream.ini and the pages, and names of the files are printed.

// `utf8` as Windows-1251 bytes for `destination`, when the file gives it back as it is;
// otherwise nothing, and `complaint` says why (a character outside Windows-1251, bytes
// that are no UTF-8, blanks at the ends, enclosing quotes).
std::optional<std::string> StorableText(std::string_view utf8, TextDestination destination,
                                        std::string* complaint);

// A Windows-1251 text of the files as UTF-8, quoted and safe for a terminal: control
// characters show as \xNN.
std::string Shown(std::string_view windows1251);

// A value of an applet's field as AppletFieldValue gives it, shown: a switch as "true"
// or "false", a text as Shown makes it.
std::string ShownFieldValue(AppletField field, std::string_view value);

// A text of the command line (UTF-8), quoted and safe for a terminal.
std::string VisibleQuoted(std::string_view utf8);

// A path (the file system's bytes) safe for a terminal.
std::string ShownPath(std::string_view path);
