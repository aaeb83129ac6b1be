#include "winconfigurator/propertytable.h"

#include <commctrl.h>

#include <string>
#include <utility>

#include "winconfigurator/widetext.h"

namespace {

// The editors' ids among the list's children; the list's header has its own.
constexpr int kTextEditorId = 1;
constexpr int kListEditorId = 2;
constexpr UINT_PTR kSubclassId = 1;
// Posted to the list: select row wParam and take the focus, once a message box that
// took it has closed.
constexpr UINT kFocusRowMessage = WM_APP + 1;
// Posted to the list: the open list's choice is taken, once the list has closed.
constexpr UINT kTakeChoiceMessage = WM_APP + 2;
// The open list shows both switch values without a scrollbar.
constexpr int kOpenListRows = 4;

const std::wstring& YesText() {
  static const std::wstring text = WideFromAnsi(kYes);
  return text;
}

const std::wstring& NoText() {
  static const std::wstring text = WideFromAnsi(kNo);
  return text;
}

int RowOf(AppletRow row) { return static_cast<int>(row); }

// The switch value a letter typed on a switch's row stands for: Д or Y for Да, Н or N for
// Нет; empty for any other.
std::wstring SwitchValueOf(wchar_t typed) {
  const wchar_t letter = static_cast<wchar_t>(
      reinterpret_cast<UINT_PTR>(CharUpperW(reinterpret_cast<wchar_t*>(typed))));
  if (letter == L'Д' || letter == L'Y') return YesText();
  if (letter == L'Н' || letter == L'N') return NoText();
  return {};
}

}  // namespace

bool PropertyTable::Create(HWND parent, int id) {
  if (!ListView::Create(parent, id)) return false;
  // The editors are the list's children, so that they scroll and clip with it; hidden
  // until a cell is edited.
  if (!textEditor_.CreateChild(L"EDIT", L"", ES_AUTOHSCROLL | WS_BORDER, 0, handle_,
                               kTextEditorId) ||
      !listEditor_.Create(handle_, kListEditorId)) {
    return false;
  }
  ShowWindow(textEditor_.handle(), SW_HIDE);
  listEditor_.AddItem(YesText());
  listEditor_.AddItem(NoText());
  const auto self = reinterpret_cast<DWORD_PTR>(this);
  SetWindowSubclass(handle_, ListProcedure, kSubclassId, self);
  SetWindowSubclass(textEditor_.handle(), EditorProcedure, kSubclassId, self);
  SetWindowSubclass(listEditor_.handle(), EditorProcedure, kSubclassId, self);
  return true;
}

void PropertyTable::ShowRows(const std::vector<PropertyRow>& rows) {
  EndEditing(EditEnd::kCancel);
  filling_ = true;
  SendMessageW(handle_, WM_SETREDRAW, FALSE, 0);
  DeleteAllRows();
  kinds_.clear();
  for (const PropertyRow& row : rows) {
    AddRow({WideFromUtf8(row.key), WideFromUtf8(row.value)});
    kinds_.push_back(row.kind);
  }
  SendMessageW(handle_, WM_SETREDRAW, TRUE, 0);
  InvalidateRect(handle_, nullptr, TRUE);
  filling_ = false;
}

void PropertyTable::ShowApplet(const TNodeApplet& applet) {
  committer_.Forget();
  ShowRows(AppletRows(applet));
}

std::wstring PropertyTable::Value(AppletRow row) const { return CellText(RowOf(row), 1); }

void PropertyTable::SetValueQuietly(AppletRow row, const std::wstring& value) {
  SetCellText(RowOf(row), 1, value);
}

bool PropertyTable::CommitApplet(SiteDocument& document, AppletAddress address, CommitOrigin origin,
                                 EditorQuestions& questions) {
  if (RowCount() != static_cast<int>(kAppletRowCount)) return true;
  // What is being typed counts, committed here rather than as an edit of its own.
  EndEditing(EditEnd::kTakeQuiet);
  AppletCommitter::ShownValues shown;
  for (size_t index = 0; index < kAppletRowCount; ++index) {
    const std::wstring value = Value(kAppletRows[index].row);
    shown[index].assign(value.begin(), value.end());
  }
  const PanelCommit commit = committer_.Commit(document, questions, address, origin, shown);
  for (const auto& [row, value] : commit.shownAgain) SetValueQuietly(row, WideFromUtf8(value));
  switch (commit.focus) {
    case PanelFocus::kUnchanged:
      break;
    case PanelFocus::kTable:
      Focus();
      break;
    case PanelFocus::kRow:
      FocusRow(RowOf(commit.row));
      break;
    case PanelFocus::kRowAfterMessage:
      // The message box took the focus, and the list that was open is gone when it
      // closes: the administrator goes on where the message found them.
      PostMessageW(handle_, kFocusRowMessage, static_cast<WPARAM>(RowOf(commit.row)), 0);
      break;
  }
  return commit.taken;
}

LRESULT CALLBACK PropertyTable::ListProcedure(HWND, UINT message, WPARAM wParam, LPARAM lParam,
                                              UINT_PTR, DWORD_PTR self) {
  return reinterpret_cast<PropertyTable*>(self)->HandleListMessage(message, wParam, lParam);
}

LRESULT CALLBACK PropertyTable::EditorProcedure(HWND window, UINT message, WPARAM wParam,
                                                LPARAM lParam, UINT_PTR, DWORD_PTR self) {
  return reinterpret_cast<PropertyTable*>(self)->HandleEditorMessage(window, message, wParam,
                                                                     lParam);
}

LRESULT PropertyTable::HandleListMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_GETDLGCODE: {
      // Enter on a row with an editor opens it, rather than pressing the window's default
      // button.
      LRESULT code = DefSubclassProc(handle_, message, wParam, lParam);
      const auto* key = reinterpret_cast<const MSG*>(lParam);
      if (key != nullptr && key->message == WM_KEYDOWN && key->wParam == VK_RETURN &&
          KindOf(SelectedRow()) != RowKind::kReadOnly) {
        code |= DLGC_WANTMESSAGE;
      }
      return code;
    }
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
      if (OnListKeyDown(wParam, message == WM_SYSKEYDOWN)) return 0;
      break;
    case WM_CHAR:
      if (OnListCharacter(static_cast<wchar_t>(wParam))) return 0;
      break;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
      const int before = SelectedRow();
      const POINT point{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
      int row = -1;
      int column = -1;
      const bool overCell = CellAt(point, &row, &column);
      EndEditing(EditEnd::kTake);
      const LRESULT result = DefSubclassProc(handle_, message, wParam, lParam);
      // A double click edits a free text; a click on a value already selected too.
      if (overCell && column == 1) {
        OnListButtonDown(point, message == WM_LBUTTONDBLCLK || row == before);
      }
      return result;
    }
    case WM_VSCROLL:
    case WM_HSCROLL:
    case WM_MOUSEWHEEL:
    case WM_SIZE:
      // The editor would no longer lie over its cell.
      EndEditing(EditEnd::kTake);
      break;
    case WM_COMMAND:
      if (LOWORD(wParam) == kTextEditorId || LOWORD(wParam) == kListEditorId) {
        OnEditorCommand(HIWORD(wParam));
        return 0;
      }
      break;
    case kTakeChoiceMessage:
      if (editor_ == Editor::kList) EndEditing(EditEnd::kTake);
      return 0;
    case kFocusRowMessage:
      if (RowCount() == static_cast<int>(kAppletRowCount)) FocusRow(static_cast<int>(wParam));
      return 0;
    case WM_NCDESTROY:
      RemoveWindowSubclass(handle_, ListProcedure, kSubclassId);
      break;
  }
  return DefSubclassProc(handle_, message, wParam, lParam);
}

LRESULT PropertyTable::HandleEditorMessage(HWND editor, UINT message, WPARAM wParam,
                                           LPARAM lParam) {
  const bool isList = editor == listEditor_.handle();
  switch (message) {
    case WM_GETDLGCODE: {
      // Enter and Escape are the editor's, so that neither reaches the window's buttons
      // (Escape there would close the window).
      LRESULT code = DefSubclassProc(editor, message, wParam, lParam);
      const auto* key = reinterpret_cast<const MSG*>(lParam);
      if (key != nullptr && key->message == WM_KEYDOWN &&
          (key->wParam == VK_RETURN || key->wParam == VK_ESCAPE)) {
        code |= DLGC_WANTMESSAGE;
      }
      return code;
    }
    case WM_KEYDOWN:
      if (wParam == VK_ESCAPE) {
        EndEditing(EditEnd::kCancel);
        return 0;
      }
      if (wParam == VK_RETURN) {
        // An open list takes the item it points at first, then tells CBN_SELENDOK.
        if (isList && listEditor_.IsListShown()) break;
        EndEditing(EditEnd::kTake);
        return 0;
      }
      // A closed list does not step through its values: the arrows move in the table,
      // which leaves the value as it was.
      if (isList && !listEditor_.IsListShown() && (wParam == VK_UP || wParam == VK_DOWN)) {
        EndEditing(EditEnd::kCancel);
        SendMessageW(handle_, WM_KEYDOWN, wParam, lParam);
        return 0;
      }
      break;
    case WM_MOUSEWHEEL:
      // The wheel scrolls the table, never the switch's value.
      if (isList) return SendMessageW(handle_, message, wParam, lParam);
      break;
    case WM_NCDESTROY:
      RemoveWindowSubclass(editor, EditorProcedure, kSubclassId);
      break;
  }
  return DefSubclassProc(editor, message, wParam, lParam);
}

bool PropertyTable::OnListKeyDown(WPARAM key, bool alt) {
  const int row = SelectedRow();
  const RowKind kind = KindOf(row);
  if (kind == RowKind::kReadOnly) return false;
  if (alt) {
    if (kind != RowKind::kPickList || (key != VK_DOWN && key != VK_UP)) return false;
    OpenList(row);
    return true;
  }
  if (key != VK_F2 && key != VK_RETURN) return false;
  if (kind == RowKind::kPickList) {
    OpenList(row);
  } else {
    OpenTextEditor(row, TextStart::kWholeValue, 0);
  }
  return true;
}

bool PropertyTable::OnListCharacter(wchar_t character) {
  const int row = SelectedRow();
  // Control characters (Enter, Escape, Ctrl+letters) are the list's or the window's.
  if (character < L' ') return false;
  switch (KindOf(row)) {
    case RowKind::kReadOnly:
      return false;
    case RowKind::kFreeText:
      OpenTextEditor(row, TextStart::kTyped, character);
      return true;
    case RowKind::kPickList:
      if (character == L' ') {
        SetSwitch(row, CellText(row, 1) == YesText() ? NoText() : YesText());
      } else if (const std::wstring value = SwitchValueOf(character); !value.empty()) {
        SetSwitch(row, value);
      }
      // Any other letter is taken too, so that it searches no row.
      return true;
  }
  return false;
}

void PropertyTable::OnListButtonDown(POINT point, bool rowWasSelected) {
  int row = -1;
  int column = -1;
  if (!CellAt(point, &row, &column) || column != 1) return;
  switch (KindOf(row)) {
    case RowKind::kReadOnly:
      return;
    case RowKind::kPickList:
      OpenList(row);
      return;
    case RowKind::kFreeText:
      if (rowWasSelected) OpenTextEditor(row, TextStart::kWholeValue, 0);
      return;
  }
}

void PropertyTable::OnEditorCommand(int code) {
  switch (code) {
    case EN_KILLFOCUS:
    case CBN_KILLFOCUS:
      EndEditing(EditEnd::kTake);
      return;
    case CBN_SELENDOK:
      // A choice in the open list counts at once.
      // The list closes first; the choice is taken once it has.
      if (editor_ == Editor::kList) PostMessageW(handle_, kTakeChoiceMessage, 0, 0);
      return;
  }
}

RowKind PropertyTable::KindOf(int row) const {
  if (row < 0 || static_cast<size_t>(row) >= kinds_.size()) return RowKind::kReadOnly;
  return kinds_[static_cast<size_t>(row)];
}

void PropertyTable::OpenTextEditor(int row, TextStart start, wchar_t typed) {
  EndEditing(EditEnd::kTake);
  editor_ = Editor::kText;
  editedRow_ = row;
  const std::wstring text = start == TextStart::kTyped ? std::wstring(1, typed) : CellText(row, 1);
  textEditor_.SetText(text);
  const RECT cell = CellBounds(row, 1);
  PlaceEditor(textEditor_.handle(), row, cell.bottom - cell.top);
  // A typed key replaces the value and the caret goes on after it; F2 and Enter select
  // the whole value.
  if (start == TextStart::kTyped) {
    SendMessageW(textEditor_.handle(), EM_SETSEL, text.size(), text.size());
  } else {
    SendMessageW(textEditor_.handle(), EM_SETSEL, 0, -1);
  }
}

void PropertyTable::OpenList(int row) {
  EndEditing(EditEnd::kTake);
  editor_ = Editor::kList;
  editedRow_ = row;
  listEditor_.SelectText(CellText(row, 1));
  const RECT cell = CellBounds(row, 1);
  PlaceEditor(listEditor_.handle(), row, (cell.bottom - cell.top) * kOpenListRows);
  listEditor_.ShowList(true);
}

void PropertyTable::PlaceEditor(HWND editor, int row, int height) {
  SelectRow(row);
  const RECT cell = CellBounds(row, 1);
  SendMessageW(editor, WM_SETFONT, SendMessageW(handle_, WM_GETFONT, 0, 0), FALSE);
  SetWindowPos(editor, HWND_TOP, cell.left, cell.top, cell.right - cell.left, height,
               SWP_SHOWWINDOW);
  SetFocus(editor);
}

void PropertyTable::EndEditing(EditEnd end) {
  if (editor_ == Editor::kNone) return;
  // Ended first: hiding the editor moves the focus, which would end it again.
  const Editor editor = editor_;
  const int row = editedRow_;
  editor_ = Editor::kNone;
  editedRow_ = -1;
  const HWND window = editor == Editor::kText ? textEditor_.handle() : listEditor_.handle();
  const std::wstring text =
      editor == Editor::kText ? textEditor_.Text() : listEditor_.SelectedText();
  if (editor == Editor::kList) listEditor_.ShowList(false);
  const bool hadFocus = GetFocus() == window;
  ShowWindow(window, SW_HIDE);
  if (hadFocus) Focus();
  if (end == EditEnd::kCancel) return;
  // A list with nothing chosen leaves the value as it was.
  if (editor == Editor::kList && text.empty()) return;
  TakeValue(row, text, end == EditEnd::kTake);
}

void PropertyTable::SetSwitch(int row, const std::wstring& value) {
  SelectRow(row);
  TakeValue(row, value, true);
}

void PropertyTable::TakeValue(int row, const std::wstring& text, bool told) {
  if (row < 0 || row >= RowCount() || CellText(row, 1) == text) return;
  SetCellText(row, 1, text);
  if (told && !filling_ && edited_) edited_();
}

void PropertyTable::FocusRow(int row) {
  SelectRow(row);
  Focus();
}
