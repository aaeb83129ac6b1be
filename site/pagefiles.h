#pragma once

#include <string>
#include <string_view>
#include <vector>

// Which files of a web root are its pages, and in what order: the rule the configurator's
// page tree and lmcheck share, so that both list the same pages.

// The names of the page files of `webRoot`: the regular files (a symbolic link counts as
// the file it points to) whose names end in ".htm" or ".html", letter case ignored, and
// that are not empty, in PageNameLess order. An empty web root is the root folder "/".
// Readable or not, a page is listed. Empty when the folder cannot be listed.
std::vector<std::string> PageFiles(const std::string& webRoot);

// The names of the entries of `webRoot` that are named like pages (".htm", ".html", letter
// case ignored) but that PageFiles leaves out for being no regular file: a FIFO, a socket,
// a device, a folder, or a symbolic link that leads to one of them, to nothing or round
// in a loop. In PageNameLess order; empty when the folder cannot be listed. A web server
// asked for such a name fails or hangs, so an audit reports them.
std::vector<std::string> IrregularPageEntries(const std::string& webRoot);

// The path of the page `name` of `webRoot`: the two joined with one "/" ("/srv/www" and
// "/srv/www/" alike give "/srv/www/a.htm"; on Windows "\\" joins, and a web root that
// ends in either needs none); an empty web root is the root folder "/".
std::string PagePath(std::string_view webRoot, std::string_view name);

// The order of page names: by their characters (UTF-8; a byte that starts no character
// counts as U+FFFD), the capitals A-Z, À-Þ and Ѐ-Я taken as their small letters, so
// that "B.htm" follows "a.htm" and "Вход.htm" precedes "двор.htm"; names equal so are
// ordered by their bytes ("A.htm" before "a.htm"). This is Qt's order of QDir::Name with
// QDir::IgnoreCase for such names, where Qt leaves equal ones in the folder's order.
bool PageNameLess(std::string_view left, std::string_view right);
