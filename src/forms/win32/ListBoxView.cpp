#include "forms/win32/ListViews.h"

#include <algorithm>

namespace vlq::forms::win32 {

ListBoxView::ListBoxView(HostContext& context, ListBox& list, ContainerView& container)
    : ControlView(context, list, container), list_(list) {}

void ListBoxView::create() {
  createWindow("LISTBOX", "",
               WS_TABSTOP | WS_VSCROLL | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | LBS_HASSTRINGS,
               WS_EX_CLIENTEDGE);
  syncRows();
}

// Brings the rows in step with the fewest changes: one row the model inserted since the last
// sync is inserted alone, at once; otherwise rows the model inserted are inserted at their
// positions, removed ones deleted. The window's storage grows by doubling, as its own growth by
// a few rows at a time would copy a long list over and over.
void ListBoxView::syncRows() {
  HWND window = hwnd();
  if (!window) return;
  const auto& wanted = list_.items();
  const int inserted = list_.lastInsertedRow();
  if (list_.rowChanges() == shownChanges_ + 1 && inserted >= 0 &&
      wanted.size() == shown_.size() + 1) {
    const std::size_t at = static_cast<std::size_t>(inserted);
    if (shown_.size() >= 1024 && (shown_.size() & (shown_.size() - 1)) == 0)
      SendMessageA(window, LB_INITSTORAGE, shown_.size(), 0);
    SendMessageA(window, LB_INSERTSTRING, at, reinterpret_cast<LPARAM>(wanted[at].c_str()));
    shown_.insert(shown_.begin() + static_cast<std::ptrdiff_t>(at), wanted[at]);
  } else if (wanted != shown_) {
    std::size_t head = 0;
    while (head < shown_.size() && head < wanted.size() && shown_[head] == wanted[head]) ++head;
    std::size_t tail = 0;
    while (tail < shown_.size() - head && tail < wanted.size() - head &&
           shown_[shown_.size() - 1 - tail] == wanted[wanted.size() - 1 - tail])
      ++tail;
    for (std::size_t i = shown_.size() - tail; i > head; --i)
      SendMessageA(window, LB_DELETESTRING, i - 1, 0);
    for (std::size_t i = head; i < wanted.size() - tail; ++i)
      SendMessageA(window, LB_INSERTSTRING, i, reinterpret_cast<LPARAM>(wanted[i].c_str()));
    shown_ = wanted;
  }
  shownChanges_ = list_.rowChanges();
  const int selected = static_cast<int>(SendMessageA(window, LB_GETCURSEL, 0, 0));
  if (selected != list_.listIndex()) SendMessageA(window, LB_SETCURSEL, list_.listIndex(), 0);
}

void ListBoxView::sync() {
  syncCommon();
  syncRows();
}

void ListBoxView::command(int code) {
  if (code != LBN_SELCHANGE) return;
  const int selected = static_cast<int>(SendMessageA(hwnd(), LB_GETCURSEL, 0, 0));
  if (selected >= 0 && selected < list_.listCount()) list_.click(selected);
}

}  // namespace vlq::forms::win32
