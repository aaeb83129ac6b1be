#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "configurator/editorquestions.h"
#include "configurator/sitedocument.h"
#include "configurator/windowtexts.h"
#include "platform/status.h"

// The steps of a main window's life over its document that every window takes alike:
// the load and what it tells, the save with its questions and its report, the question
// before closing. The document and the questions must outlive each call.

// Reads stream.ini; when it cannot be read, says so and why, and adds `note` (UTF-8,
// say why the folder may be wrong) after a blank line when there is one. The window
// then closes once its load is done: there is no configuration to edit.
platform::Status LoadServersTelling(SiteDocument& document, EditorQuestions& questions,
                                    std::string_view note = {});

// Tells, in one message, the pages the load could not read; nothing when it read all.
void TellUnreadablePages(const SiteDocument& document, EditorQuestions& questions);

// Adds the pages at `paths` (as the file system holds them) to the page list, in order;
// a path already listed, byte for byte, is told and left out. The index of the last
// page added, or nothing when none was.
std::optional<size_t> AddPagesTelling(SiteDocument& document, const std::vector<std::string>& paths,
                                      EditorQuestions& questions);

// Saves the document, asking whether the window's values replace those another program
// changed too (stream.ini: overwrite or cancel; pages: the window's, the file's or cancel).
SaveReport SaveAsking(SiteDocument& document, EditorQuestions& questions);

// Shows what a save could not keep, file by file, one message each.
void TellSaveReport(const SaveReport& report, EditorQuestions& questions);

enum class CloseStep { kClose, kSaveThenClose, kStay };

// What closing the window does: with unsaved changes it asks whether to save them first
// (Отмена stays); without, it closes.
CloseStep AskBeforeClose(const SiteDocument& document, EditorQuestions& questions);
