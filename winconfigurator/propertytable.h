#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "configurator/appletpanel.h"
#include "configurator/editorquestions.h"
#include "configurator/propertyeditor.h"
#include "configurator/sitedocument.h"
#include "winconfigurator/controls/combobox.h"
#include "winconfigurator/controls/listview.h"
#include "winconfigurator/controls/window.h"

// The property table: the two-column list of a subject's rows, with the editor that
// opens over a value cell. Which rows take which editor comes from the rows' RowKind.
//
// Moving through the rows changes nothing. A free text is edited on typing, F2, Enter or
// a double click; a switch changes on Space (the other value), on its first letter (Д or
// Y, Н or N), or on a choice in its list, which F2, Enter, Alt+Down or a click on the
// value opens. An editor takes its value on Enter or when it loses the focus, and gives
// it up on Escape, which then closes nothing else.
class PropertyTable : public wincontrols::ListView {
 public:
  PropertyTable() = default;
  PropertyTable(const PropertyTable&) = delete;
  PropertyTable& operator=(const PropertyTable&) = delete;

  // Creates the list and its hidden editors in `parent`.
  bool Create(HWND parent, int id);
  // `edited` is told each value the administrator changed, once it shows in its row.
  void SetEditedObserver(std::function<void()> edited) { edited_ = std::move(edited); }

  // Shows `rows`; an open editor closes unchanged.
  void ShowRows(const std::vector<PropertyRow>& rows);
  // An applet's rows; a refusal told for the applet shown before may be told again.
  void ShowApplet(const TNodeApplet& applet);

  // The value of an applet's row as the administrator left it.
  std::wstring Value(AppletRow row) const;
  // Sets a row's value without it counting as an edit.
  void SetValueQuietly(AppletRow row, const std::wstring& value);
  // Checks the values shown for the applet at `address` and gives them to `document`,
  // an open editor's text included; what is refused is told through `questions` and the
  // focus goes where the commit says. False when nothing was taken.
  bool CommitApplet(SiteDocument& document, AppletAddress address, CommitOrigin origin,
                    EditorQuestions& questions);

  // Whether an editor is open over a cell.
  bool IsEditing() const { return editor_ != Editor::kNone; }

 private:
  enum class Editor { kNone, kText, kList };
  enum class EditEnd {
    kCancel,     // the row keeps its value
    kTake,       // the row takes the editor's value, told as an edit
    kTakeQuiet,  // the row takes it, and the caller commits it itself
  };
  // What opens a free text's editor: the value to change, or a key typed to replace it.
  enum class TextStart { kWholeValue, kTyped };

  static LRESULT CALLBACK ListProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                                        UINT_PTR, DWORD_PTR self);
  static LRESULT CALLBACK EditorProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                                          UINT_PTR, DWORD_PTR self);
  LRESULT HandleListMessage(UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT HandleEditorMessage(HWND editor, UINT message, WPARAM wParam, LPARAM lParam);

  // The list's handlers; true when the key or click was taken.
  bool OnListKeyDown(WPARAM key, bool alt);
  bool OnListCharacter(wchar_t character);
  void OnListButtonDown(POINT point, bool rowWasSelected);
  void OnEditorCommand(int code);

  RowKind KindOf(int row) const;
  void OpenTextEditor(int row, TextStart start, wchar_t typed);
  void OpenList(int row);
  // Places `editor` over the value cell of `row` and gives it the focus.
  void PlaceEditor(HWND editor, int row, int height);
  void EndEditing(EditEnd end);
  // Sets a switch's row to `value`, told as an edit when it differs.
  void SetSwitch(int row, const std::wstring& value);
  // The row takes `text`; told as an edit when it differs from what it showed.
  void TakeValue(int row, const std::wstring& text, bool told);
  void FocusRow(int row);

  std::vector<RowKind> kinds_;  // of the rows shown, in order
  Editor editor_ = Editor::kNone;
  int editedRow_ = -1;
  bool filling_ = false;  // values shown by the program are no edit
  std::function<void()> edited_;
  AppletCommitter committer_;
  wincontrols::Window textEditor_;
  wincontrols::ComboBox listEditor_;
};
