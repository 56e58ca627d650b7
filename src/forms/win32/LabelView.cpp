#include "forms/win32/LabelView.h"

#include "forms/Form.h"
#include "forms/Transcript.h"
#include "forms/win32/ContainerView.h"
#include "forms/win32/FormView.h"
#include "forms/win32/Handles.h"

namespace vlq::forms::win32 {

LabelView::LabelView(HostContext& context, Label& label, ContainerView& container)
    : ControlView(context, label, container), label_(label) {}

LabelView::~LabelView() {
  // LabelPaints holds plain pointers to views, so a marked label must be taken out before it goes.
  context_.labelPaints.forget(*this);
}

void LabelView::create() {
  painted_ = rect();
  recordedCaption_ = container().formView().captionAtCreation(label_);
}

unsigned LabelView::textFormat() const {
  // Words wrap at the label's width; "&" is shown as it is.
  unsigned format = DT_NOPREFIX;
  // A self-sizing label grows with its text and so breaks only at the line breaks in its caption.
  if (!label_.autoSize) format |= DT_WORDBREAK;
  switch (label_.alignment) {
    case Alignment::Center:
      format |= DT_CENTER;
      break;
    case Alignment::Right:
      format |= DT_RIGHT;
      break;
    case Alignment::Left:
      format |= DT_LEFT;
      break;
  }
  return format;
}

RECT LabelView::rect() const {
  RECT r = pixelRect();
  if (!label_.autoSize) return r;
  const WindowDc dc(container().containerHwnd());
  const Selected font(dc.get(), context_.gdi.font(label_.font));
  RECT text{0, 0, 0, 0};
  const std::string& caption = label_.caption();
  // An empty caption is measured as a space, to keep the height of one line; its width is then set
  // to 0 below.
  DrawTextA(dc.get(), caption.empty() ? " " : caption.c_str(), -1, &text,
            textFormat() | DT_CALCRECT);
  // The border takes an edge on both sides: with an edge of 2 pixels, 4 are added to width and
  // height.
  const int border = label_.border ? 2 * GetSystemMetrics(SM_CXEDGE) : 0;
  r.right = r.left + (caption.empty() ? 0 : text.right) + border;
  r.bottom = r.top + text.bottom + border;
  return r;
}

bool LabelView::contains(POINT point) const {
  const RECT r = rect();
  return PtInRect(&r, point) != FALSE;
}

std::optional<ControlView::TextFit> LabelView::textFit() const {
  if (label_.caption().empty()) return std::nullopt;
  // Inside the border as paint() draws it: the sunken edge and one more pixel at either side.
  const RECT r = rect();
  const int edge = label_.border ? GetSystemMetrics(SM_CXEDGE) : 0;
  const SIZE has{r.right - r.left - 2 * edge - (label_.border ? 2 : 0),
                 r.bottom - r.top - 2 * edge};
  return TextFit{
      measureText(context_.gdi.font(label_.font), label_.caption(), textFormat(), has.cx), has};
}

void LabelView::paint(HDC dc) {
  if (!label_.visible()) return;
  // Noted only when the caption differs from the last one recorded, so repaints of the same text
  // add nothing to the transcript.
  if (Transcript* record = context_.paintRecord; record && recordedCaption_ != label_.caption()) {
    recordedCaption_ = label_.caption();
    record->captionPainted(label_.form().name(), label_.qualifiedName(), recordedCaption_);
  }
  RECT r = rect();
  if (!label_.transparent) FillRect(dc, &r, context_.gdi.brush(label_.backColor));
  if (label_.border) {
    // BF_ADJUST shrinks the rectangle to the inside of the edge, which keeps the text off it.
    DrawEdge(dc, &r, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
    InflateRect(&r, -1, 0);
  }
  const Selected font(dc, context_.gdi.font(label_.font));
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, label_.enabled() ? colorRef(label_.foreColor) : GetSysColor(COLOR_GRAYTEXT));
  DrawTextA(dc, label_.caption().c_str(), -1, &r, textFormat());
}

HWND LabelView::invalidateChange() {
  HWND container = this->container().containerHwnd();
  if (!container) return nullptr;
  const RECT now = rect();
  // Both places are needed: a label that shrinks or moves would otherwise leave its old pixels
  // behind.
  InvalidateRect(container, &painted_, FALSE);
  InvalidateRect(container, &now, FALSE);
  painted_ = now;
  return container;
}

void LabelView::sync() {
  // Painted without a message loop (a long run shows its progress all the same), at a human rate.
  context_.labelPaints.changed(*this);
}

}  // namespace vlq::forms::win32
