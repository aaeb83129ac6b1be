#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

// Which pages to add: the paths chosen, in the system's code page as the document holds
// them; none when the administrator cancelled. A test answers in place of the dialog.
using PageChooser = std::function<std::vector<std::string>(HWND owner, const std::string& webRoot)>;

// The system's open dialog: several existing pages at once, from `webRoot` on.
std::vector<std::string> ChoosePagesWithDialog(HWND owner, const std::string& webRoot);

// How a page is opened for editing: the system's editor for the file by default; a test
// records it instead of starting a program.
using PageStarter = std::function<void(HWND owner, const std::string& path)>;

// Opens `path` in the program the system edits such files with, or opens it with its
// viewer where it names no editor.
void OpenPageForEditing(HWND owner, const std::string& path);
