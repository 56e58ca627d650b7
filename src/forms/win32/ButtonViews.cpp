#include "forms/win32/ButtonViews.h"

#include "forms/win32/Handles.h"

namespace vlq::forms::win32 {

namespace {

void syncCheck(HWND window, bool checked) {
  if (!window) return;
  const WPARAM state = checked ? BST_CHECKED : BST_UNCHECKED;
  if (static_cast<WPARAM>(SendMessageA(window, BM_GETCHECK, 0, 0)) != state)
    SendMessageA(window, BM_SETCHECK, state, 0);
}

// The caption of an option button or a check box wraps at words right of its box and the gap.
constexpr UINT kBesideBoxFormat = DT_WORDBREAK | DT_LEFT;
int besideBoxLead() {
  return GetSystemMetrics(SM_CXMENUCHECK) + 4;
}

}  // namespace

CommandButtonView::CommandButtonView(HostContext& context, CommandButton& button,
                                     ContainerView& container)
    : ControlView(context, button, container), button_(button) {}

void CommandButtonView::create() {
  DWORD style = WS_TABSTOP;
  // BS_OWNERDRAW does not combine with the other button styles, so a graphical button gets no
  // BS_DEFPUSHBUTTON and drawItem() has to draw the default frame itself.
  if (button_.graphical)
    style |= BS_OWNERDRAW;
  else  // a caption too wide for the button goes on to a second line
    style |= BS_MULTILINE | (button_.isDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON);
  createWindow("BUTTON", button_.caption(), style);
}

void CommandButtonView::sync() {
  syncCommon();
  syncText(button_.caption());
  // A new colour, font or default flag does not redraw an owner-drawn window by itself. No erasing
  // is asked for because drawItem() fills the whole rectangle.
  if (button_.graphical && hwnd()) InvalidateRect(hwnd(), nullptr, FALSE);
}

void CommandButtonView::command(int code) {
  if (code == BN_CLICKED) button_.click();
}

HBRUSH CommandButtonView::controlColor(HDC dc) {
  SetTextColor(dc, colorRef(button_.foreColor));
  SetBkColor(dc, colorRef(button_.backColor));
  return context_.gdi.brush(button_.backColor);
}

void CommandButtonView::drawItem(const DRAWITEMSTRUCT& item) {
  HDC dc = item.hDC;
  RECT r = item.rcItem;
  const bool pressed = (item.itemState & ODS_SELECTED) != 0;
  const bool disabled = (item.itemState & ODS_DISABLED) != 0;
  const bool focused = (item.itemState & ODS_FOCUS) != 0;
  FillRect(dc, &r, context_.gdi.brush(button_.backColor));
  if (button_.isDefault) {
    // The default button's black frame.
    FrameRect(dc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    InflateRect(&r, -1, -1);
  }
  // BF_ADJUST shrinks r to the inside of the edge, so the caption and the focus rectangle stay
  // clear of it.
  DrawEdge(dc, &r, pressed ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT | BF_ADJUST);
  RECT text = r;
  if (pressed) OffsetRect(&text, 1, 1);
  const Selected font(dc, context_.gdi.font(button_.font));
  SetBkMode(dc, TRANSPARENT);
  const UINT format = DT_CENTER | DT_VCENTER | DT_SINGLELINE;
  // The light copy goes one pixel right and down first, then the shadow copy at the caption's own
  // place covers part of it, which gives the engraved look.
  if (disabled) {
    OffsetRect(&text, 1, 1);
    SetTextColor(dc, GetSysColor(COLOR_3DHILIGHT));
    DrawTextA(dc, button_.caption().c_str(), -1, &text, format);
    OffsetRect(&text, -1, -1);
    SetTextColor(dc, GetSysColor(COLOR_3DSHADOW));
  } else {
    SetTextColor(dc, colorRef(button_.foreColor));
  }
  DrawTextA(dc, button_.caption().c_str(), -1, &text, format);
  if (focused && !disabled) {
    InflateRect(&r, -2, -2);
    DrawFocusRect(dc, &r);
  }
}

std::optional<ControlView::TextFit> CommandButtonView::textFit() const {
  // Inside the edge (and the default button's frame) that drawItem() draws, or the system's
  // button's edge and focus margin.
  if (button_.graphical) return windowTextFit(DT_CENTER | DT_SINGLELINE, button_.isDefault ? 3 : 2);
  return windowTextFit(DT_CENTER | DT_WORDBREAK, 3);
}

OptionButtonView::OptionButtonView(HostContext& context, OptionButton& option,
                                   ContainerView& container)
    : ControlView(context, option, container), option_(option) {}

void OptionButtonView::create() {
  createWindow("BUTTON", option_.caption(), WS_TABSTOP | BS_RADIOBUTTON | BS_MULTILINE);
  syncCheck(hwnd(), option_.value());
}

void OptionButtonView::sync() {
  syncCommon();
  syncText(option_.caption());
  syncCheck(hwnd(), option_.value());
}

void OptionButtonView::command(int code) {
  if (code == BN_CLICKED) option_.click();
}

std::optional<ControlView::TextFit> OptionButtonView::textFit() const {
  return windowTextFit(kBesideBoxFormat, 0, besideBoxLead());
}

CheckBoxView::CheckBoxView(HostContext& context, CheckBox& box, ContainerView& container)
    : ControlView(context, box, container), box_(box) {}

void CheckBoxView::create() {
  createWindow("BUTTON", box_.caption(), WS_TABSTOP | BS_CHECKBOX | BS_MULTILINE);
  syncCheck(hwnd(), box_.value() != 0);
}

void CheckBoxView::sync() {
  syncCommon();
  syncText(box_.caption());
  syncCheck(hwnd(), box_.value() != 0);
}

void CheckBoxView::command(int code) {
  // Any value but 0 counts as checked, so 0 becomes 1 and both 1 and 2 become 0.
  if (code == BN_CLICKED) box_.setValue(box_.value() ? 0 : 1);
}

std::optional<ControlView::TextFit> CheckBoxView::textFit() const {
  return windowTextFit(kBesideBoxFormat, 0, besideBoxLead());
}

}  // namespace vlq::forms::win32
