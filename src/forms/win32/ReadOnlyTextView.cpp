/*
 * Shows a long text in a window that wraps, paints and scrolls it itself. create first measures
 * the font and the text rectangle, then putText copies the model's text and layout wraps it into
 * lines_; that order matters, as the wrap uses the measurements. Painting and scrolling work from
 * lines_ and top_, and scroll bar, wheel and keys all end in scrollTo, which keeps top_ in range.
 * sync wraps again when the model's text has changed.
 */
#include "forms/win32/ReadOnlyTextView.h"

#include <algorithm>
#include <climits>
#include <utility>

#include "forms/win32/BufferedPaint.h"
#include "forms/win32/ContainerView.h"
#include "forms/win32/Handles.h"

namespace vlq::forms::win32 {

ReadOnlyTextView::ReadOnlyTextView(HostContext& context, TextBox& box, ContainerView& container)
    : ControlView(context, box, container), box_(box) {}

DWORD ReadOnlyTextView::style() const {
  // The measuring edit box in takeEditBoxLayout gets these same bits, so its text rectangle leaves
  // room for the same scroll bar.
  return WS_TABSTOP | (box_.scrollBars == ScrollBars::Vertical ? WS_VSCROLL : 0);
}

DWORD ReadOnlyTextView::exStyle() const {
  return box_.border ? WS_EX_CLIENTEDGE : 0;
}

void ReadOnlyTextView::create() {
  createWindow(kTextClass, "", style(), exStyle(), this);
  if (!hwnd()) return;
  takeEditBoxLayout();
  putText();
}

void ReadOnlyTextView::takeEditBoxLayout() {
  HFONT font = context_.gdi.font(box_.font);
  // The whole client area stands in for the text rectangle if the edit box below cannot be
  // created.
  GetClientRect(hwnd(), &textRect_);
  // A hidden edit box with the same frame, scroll bar, size and font gives its text rectangle.
  const RECT place = pixelRect();
  HWND probe = CreateWindowExA(exStyle(), "EDIT", "", WS_CHILD | ES_MULTILINE | style(), 0, 0,
                               place.right - place.left, place.bottom - place.top,
                               container().containerHwnd(), nullptr, context_.instance, nullptr);
  if (probe) {
    // The font goes in before the rectangle is asked for, so that the answer is the one for this
    // font.
    SendMessageA(probe, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    SendMessageA(probe, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&textRect_));
    DestroyWindow(probe);
  }
  const WindowDc dc(hwnd());
  const Selected selected(dc.get(), font);
  TEXTMETRICA metrics{};
  GetTextMetricsA(dc.get(), &metrics);
  // At least 1, because linesInView divides by it.
  lineHeight_ = std::max(1, static_cast<int>(metrics.tmHeight));
  // The characters' advances, which the edit box places them by.
  GetCharWidth32A(dc.get(), 0, 255, measure_.widths.data());
  // The edit box's tab stops: every 32 dialog units, eight average letters of its font.
  int letters = 0;
  for (char c = 'a'; c <= 'z'; ++c)
    letters += measure_.widths[static_cast<unsigned char>(c)] +
               measure_.widths[static_cast<unsigned char>(c - 'a' + 'A')];
  // The sum covers 52 letters, so dividing by 26 gives twice the average width, and adding 1
  // before halving rounds up. A sum of 312 gives 12, then 6, and a tab stop every 48 pixels.
  measure_.tabWidth = std::max(1, 8 * ((letters / 26 + 1) / 2));
}

void ReadOnlyTextView::putText() {
  shown_ = box_.text();
  SetWindowTextA(hwnd(), shown_.c_str());
  // Reset before layout, which hands top_ to the scroll bar as its position.
  top_ = 0;
  layout();
}

void ReadOnlyTextView::sync() {
  syncCommon();
  if (!hwnd()) return;
  // An unchanged text keeps its wrapping and scroll position. The repaint below happens either
  // way, since paint also reads the colours and the enabled state from the model.
  if (shown_ != box_.text()) putText();
  // Painted at once: a long run that handles no message meanwhile shows it all the same.
  InvalidateRect(hwnd(), nullptr, FALSE);
  UpdateWindow(hwnd());
}

int ReadOnlyTextView::linesInView() const {
  // Counts whole lines: 100 pixels at 16 a line give 6. The minimum of 1 keeps a page request
  // moving in a very low box.
  return std::max(1, static_cast<int>((textRect_.bottom - textRect_.top) / lineHeight_));
}

void ReadOnlyTextView::layout() {
  lines_ = wrapText(shown_, measure_, textRect_.right - textRect_.left);
  if ((style() & WS_VSCROLL) == 0) return;
  SCROLLINFO info{};
  info.cbSize = sizeof info;
  // SIF_DISABLENOSCROLL greys the bar when all lines fit instead of hiding it; hiding would widen
  // the client area that textRect_ was measured for.
  info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_DISABLENOSCROLL;
  // nMax is the last line's index, inclusive. With 50 lines and 10 in view it is 49, and the bar's
  // furthest position is 49 - 10 + 1 = 40, the same limit scrollTo computes.
  info.nMax = static_cast<int>(lines_.size()) - 1;
  info.nPage = static_cast<UINT>(linesInView());
  info.nPos = top_;
  SetScrollInfo(hwnd(), SB_VERT, &info, TRUE);
}

void ReadOnlyTextView::scrollTo(int line) {
  const int last = std::max(0, static_cast<int>(lines_.size()) - linesInView());
  // Callers may pass a line out of range, such as -1 from a line up at the top or INT_MAX for the
  // end.
  line = std::clamp(line, 0, last);
  if (line == top_) return;
  top_ = line;
  if (style() & WS_VSCROLL) SetScrollPos(hwnd(), SB_VERT, top_, TRUE);
  InvalidateRect(hwnd(), nullptr, FALSE);
}

void ReadOnlyTextView::paint(HDC dc, const RECT& client) const {
  FillRect(dc, &client, context_.gdi.brush(box_.backColor));
  const Selected font(dc, context_.gdi.font(box_.font));
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, box_.enabled() ? colorRef(box_.foreColor) : GetSysColor(COLOR_GRAYTEXT));
  IntersectClipRect(dc, textRect_.left, textRect_.top, textRect_.right, textRect_.bottom);
  // Each character at the advance the wrap gave it, as the edit box places them; a tab is drawn
  // as a space that reaches the next tab stop.
  std::string chars;
  std::vector<INT> advances;
  // One line more than fits whole, so that the strip left at the bottom shows the upper part of
  // the next line; the clip rectangle cuts off the rest.
  const int end = std::min(static_cast<int>(lines_.size()), top_ + linesInView() + 1);
  for (int i = top_; i < end; ++i) {
    const TextLine& line = lines_[static_cast<std::size_t>(i)];
    chars.assign(shown_, line.start, line.length);
    advances.clear();
    int x = 0;
    for (char& c : chars) {
      // The advance is taken while the character is still a tab, as a tab's width depends on x;
      // the swap for a space has to come after it.
      advances.push_back(advance(c, x, measure_));
      x += advances.back();
      if (c == '\t') c = ' ';
    }
    ExtTextOutA(dc, textRect_.left, textRect_.top + (i - top_) * lineHeight_, 0, nullptr,
                chars.data(), static_cast<UINT>(chars.size()), advances.data());
  }
}

void ReadOnlyTextView::scroll(int request) {
  const int page = linesInView();
  switch (request) {
    case SB_LINEUP:
      scrollTo(top_ - 1);
      break;
    case SB_LINEDOWN:
      scrollTo(top_ + 1);
      break;
    case SB_PAGEUP:
      scrollTo(top_ - page);
      break;
    case SB_PAGEDOWN:
      scrollTo(top_ + page);
      break;
    case SB_TOP:
      scrollTo(0);
      break;
    case SB_BOTTOM:
      scrollTo(INT_MAX);
      break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: {
      SCROLLINFO info{};
      info.cbSize = sizeof info;
      // The message carries just 16 bits of the thumb's position, so the full 32-bit one is asked
      // from the bar; longer texts need it.
      info.fMask = SIF_TRACKPOS;
      GetScrollInfo(hwnd(), SB_VERT, &info);
      scrollTo(info.nTrackPos);
      break;
    }
    default:
      break;
  }
}

LRESULT ReadOnlyTextView::handleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_ERASEBKGND:
      // Claims the background as erased: paint fills the whole client area, and a separate erase
      // would flicker.
      return 1;
    case WM_PAINT:
      paintBuffered(window, context_.backBuffer,
                    [this](HDC dc, const RECT& client) { paint(dc, client); });
      return 0;
    case WM_GETDLGCODE:
      // Keeps the dialog keyboard handling from using the arrow keys to move the focus, so they
      // arrive as WM_KEYDOWN.
      return DLGC_WANTARROWS;
    case WM_LBUTTONDOWN:
      SetFocus(window);
      return 0;
    case WM_SETFOCUS:
      // The edit box's caret, at the start of the first line in view, shows where the focus is.
      CreateCaret(window, nullptr, 1, lineHeight_);
      SetCaretPos(textRect_.left, textRect_.top);
      ShowCaret(window);
      return 0;
    case WM_KILLFOCUS:
      DestroyCaret();
      return 0;
    case WM_VSCROLL:
      scroll(LOWORD(wParam));
      return 0;
    case WM_MOUSEWHEEL: {
      // Stays at 3 lines if the setting cannot be read.
      UINT perNotch = 3;
      SystemParametersInfoA(SPI_GETWHEELSCROLLLINES, 0, &perNotch, 0);
      const int lines = perNotch == WHEEL_PAGESCROLL ? linesInView() : static_cast<int>(perNotch);
      // A positive delta turns the wheel away from the user and moves up. Multiplying first keeps
      // fine wheels useful: at 3 lines a notch, a delta of 40 gives 40 * 3 / 120 = 1 line.
      scrollTo(top_ - GET_WHEEL_DELTA_WPARAM(wParam) * lines / WHEEL_DELTA);
      return 0;
    }
    case WM_KEYDOWN: {
      // The keys scroll as the edit box's do.
      static const std::pair<WPARAM, int> keys[] = {{VK_UP, SB_LINEUP},    {VK_DOWN, SB_LINEDOWN},
                                                    {VK_PRIOR, SB_PAGEUP}, {VK_NEXT, SB_PAGEDOWN},
                                                    {VK_HOME, SB_TOP},     {VK_END, SB_BOTTOM}};
      for (const auto& [key, request] : keys) {
        if (wParam != key) continue;
        scroll(request);
        return 0;
      }
      break;
    }
    default:
      break;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

}  // namespace vlq::forms::win32
