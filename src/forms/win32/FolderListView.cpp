/*
 * Shows a folder list as an owner-drawn list box. sync() takes the rows from the model and adds
 * one item for each in the same order, so that an item's index is also its index in rows_.
 * drawItem() and command() rely on this to find the row to paint or to open.
 */
#include "forms/win32/ListViews.h"

#include <algorithm>

#include "forms/win32/Handles.h"
#include "platform/Errors.h"

namespace vlq::forms::win32 {

namespace {

constexpr int kIndent = 9;       // pixels per level
constexpr int kGlyphWidth = 16;  // the folder picture and its margin

// A small folder: open for the levels of the path, closed for the sub-folders.
void drawFolder(HDC dc, int left, int top, int height, bool open) {
  const int h = 10;
  // Centres the picture in the row: with top 0 and height 16, y is 3.
  const int y = top + (height - h) / 2;
  // The brush and pen are declared before the two Selected objects, so they are destroyed after
  // them and outlive their use in the device context.
  const GdiObject<HBRUSH> fill(CreateSolidBrush(RGB(255, 255, 160)));
  const GdiObject<HPEN> pen(CreatePen(PS_SOLID, 1, RGB(128, 128, 0)));
  const Selected brushSelected(dc, fill.get());
  const Selected penSelected(dc, pen.get());
  const POINT tab[] = {{left, y + 2}, {left + 1, y}, {left + 5, y}, {left + 6, y + 2}};
  Polygon(dc, tab, 4);
  if (open) {
    Rectangle(dc, left, y + 2, left + 12, y + h);
    const POINT flap[] = {
        {left, y + h - 1}, {left + 3, y + 5}, {left + 14, y + 5}, {left + 11, y + h - 1}};
    Polygon(dc, flap, 4);
  } else {
    Rectangle(dc, left, y + 2, left + 13, y + h);
  }
}

}  // namespace

FolderListView::FolderListView(HostContext& context, FolderList& list, ContainerView& container)
    : ControlView(context, list, container), list_(list) {}

void FolderListView::create() {
  createWindow("LISTBOX", "",
               WS_TABSTOP | WS_VSCROLL | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | LBS_OWNERDRAWFIXED |
                   LBS_HASSTRINGS,
               WS_EX_CLIENTEDGE);
  if (hwnd()) {
    const WindowDc dc(hwnd());
    const Selected font(dc.get(), context_.gdi.font(list_.font));
    TEXTMETRICA metrics{};
    GetTextMetricsA(dc.get(), &metrics);
    // The row is two pixels higher than the font but at least 16, so the picture fits: a font
    // height of 13 gives 16, one of 20 gives 22.
    const int height = std::max<int>(metrics.tmHeight + 2, 16);
    SendMessageA(hwnd(), LB_SETITEMHEIGHT, 0, height);
  }
  sync();
}

void FolderListView::sync() {
  syncCommon();
  HWND window = hwnd();
  if (!window) return;
  // The folder is not read again while the path stays the same. An empty rows_ does not count as
  // up to date, so a failed reading is tried again at the next sync.
  if (!rows_.empty() && shownPath_ == list_.path()) return;
  try {
    rows_ = list_.rows();
  } catch (const Error&) {
    rows_.clear();  // the folder cannot be read now: an empty list
  }
  shownPath_ = list_.path();
  // Drawing is off while the list is refilled; the InvalidateRect() at the end then paints it
  // once.
  SendMessageA(window, WM_SETREDRAW, FALSE, 0);
  SendMessageA(window, LB_RESETCONTENT, 0, 0);
  int current = -1;
  for (std::size_t i = 0; i < rows_.size(); ++i) {
    SendMessageA(window, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(rows_[i].label.c_str()));
    // The last level row wins: with two level rows followed by sub-folders, current ends as 1.
    if (rows_[i].isLevel) current = static_cast<int>(i);
  }
  SendMessageA(window, LB_SETCURSEL, current, 0);
  SendMessageA(window, WM_SETREDRAW, TRUE, 0);
  InvalidateRect(window, nullptr, TRUE);
}

void FolderListView::command(int code) {
  if (code != LBN_DBLCLK) return;
  // LB_ERR turns into a huge unsigned number here, so a missing selection is refused by the range
  // test.
  const auto index = static_cast<std::size_t>(SendMessageA(hwnd(), LB_GETCURSEL, 0, 0));
  if (index >= rows_.size()) return;
  try {
    list_.setPath(rows_[index].path);
  } catch (const Error&) {
    // A folder that cannot be opened: the list stays where it was.
  }
}

void FolderListView::drawItem(const DRAWITEMSTRUCT& item) {
  HDC dc = item.hDC;
  RECT r = item.rcItem;
  FillRect(dc, &r, context_.gdi.brush(list_.backColor));
  // For the focus in an empty list Windows sends an itemID of -1, which as unsigned lies beyond
  // any row; only the background is drawn.
  if (item.itemID >= rows_.size()) return;
  const FolderList::Row& row = rows_[item.itemID];
  // With r.left 0 and level 2 the picture starts at 2 + 2 * 9 = 20 and the text at 38.
  const int left = r.left + 2 + row.level * kIndent;
  drawFolder(dc, left, r.top, r.bottom - r.top, row.isLevel);
  const Selected font(dc, context_.gdi.font(list_.font));
  RECT text{left + kGlyphWidth + 2, r.top, r.right, r.bottom};
  SIZE extent{};
  GetTextExtentPoint32A(dc, row.label.c_str(), static_cast<int>(row.label.size()), &extent);
  // The highlight and the focus frame cover only the label's width plus a small margin, cut off at
  // the right edge of the row.
  RECT mark{text.left - 1, r.top, std::min<LONG>(text.left + extent.cx + 2, r.right), r.bottom};
  const bool selected = (item.itemState & ODS_SELECTED) != 0;
  if (selected) FillRect(dc, &mark, GetSysColorBrush(COLOR_HIGHLIGHT));
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, selected ? GetSysColor(COLOR_HIGHLIGHTTEXT) : colorRef(list_.foreColor));
  DrawTextA(dc, row.label.c_str(), -1, &text, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
  if (item.itemState & ODS_FOCUS) DrawFocusRect(dc, &mark);
}

}  // namespace vlq::forms::win32
