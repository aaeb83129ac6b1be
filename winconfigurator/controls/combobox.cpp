/*
 * Wraps a drop-down list combo box, driving it through CB_ messages sent to handle_.
 */
#include "winconfigurator/controls/combobox.h"

namespace wincontrols {

bool ComboBox::Create(HWND parent, int id) {
  if (!CreateChild(L"COMBOBOX", L"", CBS_DROPDOWNLIST | WS_VSCROLL, 0, parent, id)) return false;
  // It stays hidden until its owner moves it and shows it.
  ShowWindow(handle_, SW_HIDE);
  return true;
}

void ComboBox::DeleteAllItems() { SendMessageW(handle_, CB_RESETCONTENT, 0, 0); }

void ComboBox::AddItem(const std::wstring& text) {
  SendMessageW(handle_, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

void ComboBox::SelectText(const std::wstring& text) {
  // A start of -1 searches the whole list. A missing text gives CB_ERR, and that turns into -1,
  // which clears the selection.
  const LRESULT index = SendMessageW(handle_, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                     reinterpret_cast<LPARAM>(text.c_str()));
  SendMessageW(handle_, CB_SETCURSEL, index == CB_ERR ? static_cast<WPARAM>(-1) : index, 0);
}

std::wstring ComboBox::SelectedText() const {
  const LRESULT index = SendMessageW(handle_, CB_GETCURSEL, 0, 0);
  if (index == CB_ERR) return {};
  const LRESULT length = SendMessageW(handle_, CB_GETLBTEXTLEN, index, 0);
  if (length == CB_ERR) return {};
  // One more character is kept for the null that CB_GETLBTEXT writes and is cut off after: an item
  // of 5 characters gets a buffer of 6 and comes back as 5.
  std::wstring text(static_cast<size_t>(length) + 1, L'\0');
  SendMessageW(handle_, CB_GETLBTEXT, index, reinterpret_cast<LPARAM>(text.data()));
  text.resize(static_cast<size_t>(length));
  return text;
}

void ComboBox::ShowList(bool shown) { SendMessageW(handle_, CB_SHOWDROPDOWN, shown, 0); }

bool ComboBox::IsListShown() const { return SendMessageW(handle_, CB_GETDROPPEDSTATE, 0, 0) != 0; }

}  // namespace wincontrols
