#include "forms/win32/FrameView.h"

#include "forms/win32/BufferedPaint.h"
#include "forms/win32/FormView.h"
#include "forms/win32/Handles.h"

namespace vlq::forms::win32 {

FrameView::FrameView(HostContext& context, Frame& frame, ContainerView& container)
    : ControlView(context, frame, container), ContainerView(context, frame), frame_(frame) {}

void FrameView::create() {
  createWindow(kFrameClass, frame_.caption(), WS_CLIPCHILDREN, WS_EX_CONTROLPARENT, this);
  paintedCaption_ = frame_.caption();
  reveal();
}

// Walks the siblings from the front and stops at the frame itself, so those behind it never count.
// Equal edges cover: a visible frame at 0,0 sized 100 by 80 hides another of the same place and
// size. Two frames that each cover half do not.
bool FrameView::seen() const {
  if (!frame_.form().visible() || !frame_.visible()) return false;
  const Rect& own = frame_.bounds;
  // The siblings in front of the frame come first.
  for (const Control* sibling : frame_.parent().children()) {
    if (sibling == &frame_) return true;
    const Rect& r = sibling->bounds;
    if (sibling->kind() == ControlKind::Frame && sibling->visible() && r.left <= own.left &&
        r.top <= own.top && r.left + r.width >= own.left + own.width &&
        r.top + r.height >= own.top + own.height)
      return false;
  }
  return true;
}

void FrameView::reveal() {
  if (revealed_ || !hwnd() || !seen()) return;
  // Set before the children are made, so that a nested call returns at once.
  revealed_ = true;
  createChildren();
  InvalidateRect(hwnd(), nullptr, FALSE);  // its labels, painted with the frame
}

void FrameView::sync() {
  syncCommon();
  syncText(frame_.caption());
  if (hwnd() && paintedCaption_ != frame_.caption()) {
    paintedCaption_ = frame_.caption();
    InvalidateRect(hwnd(), nullptr, FALSE);
  }
  // Only frames placed directly on the form count as pages, not nested ones.
  if (&frame_.parent() == static_cast<Container*>(&frame_.form())) formView().recordFrontPage();
}

void FrameView::forgetWindow() {
  ControlView::forgetWindow();
  forEachView([](ControlView& view) { view.forgetWindow(); });
}

std::optional<ControlView::TextFit> FrameView::textFit() const {
  if (!hwnd() || frame_.caption().empty()) return std::nullopt;
  // The caption's place in paint(): one line on the edge, 8 pixels in from either side.
  RECT client{};
  GetClientRect(hwnd(), &client);
  const HFONT font = context_.gdi.font(frame_.captionFont);
  const SIZE needs = measureText(font, frame_.caption(), DT_SINGLELINE | DT_NOPREFIX, 0);
  return TextFit{needs, SIZE{client.right - 16, needs.cy}};
}

void FrameView::paint(HDC dc, const RECT& client) {
  FillRect(dc, &client, context_.gdi.brush(frame_.backColor));
  const Selected font(dc, context_.gdi.font(frame_.captionFont));
  TEXTMETRICA metrics{};
  GetTextMetricsA(dc, &metrics);
  RECT border = client;
  // The top line runs through the middle of the caption: at a text height of 16 it lies at 8.
  border.top += metrics.tmHeight / 2;
  DrawEdge(dc, &border, EDGE_ETCHED, BF_RECT);
  const std::string& caption = frame_.caption();
  if (!caption.empty()) {
    RECT text{8, 0, client.right - 8, metrics.tmHeight};
    // Only measures, fitting the rectangle to the text. A text 60 wide spans 8 to 68, and the fill
    // below clears 6 to 70, breaking the border around it.
    DrawTextA(dc, caption.c_str(), -1, &text, DT_SINGLELINE | DT_NOPREFIX | DT_CALCRECT);
    text.right += 2;
    text.left -= 2;
    FillRect(dc, &text, context_.gdi.brush(frame_.backColor));
    text.left += 2;
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, frame_.enabled() ? colorRef(frame_.foreColor) : GetSysColor(COLOR_GRAYTEXT));
    DrawTextA(dc, caption.c_str(), -1, &text, DT_SINGLELINE | DT_NOPREFIX);
  }
  paintLabels(dc);
}

LRESULT FrameView::handleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (auto handled = handleContainerMessage(window, message, wParam, lParam)) return *handled;
  switch (message) {
    case WM_ERASEBKGND:
      return 1;
    case WM_PAINT:
      // Double-buffered, so that the page does not flicker when it comes to the front.
      paintBuffered(window, context_.backBuffer,
                    [this](HDC dc, const RECT& client) { paint(dc, client); });
      return 0;
    default:
      return DefWindowProcA(window, message, wParam, lParam);
  }
}

}  // namespace vlq::forms::win32
