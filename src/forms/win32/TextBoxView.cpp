#include "forms/win32/TextBoxView.h"

namespace vlq::forms::win32 {

TextBoxView::TextBoxView(HostContext& context, TextBox& box, ContainerView& container)
    : ControlView(context, box, container), box_(box) {}

void TextBoxView::create() {
  DWORD style = WS_TABSTOP | ES_LEFT;
  if (box_.multiLine) {
    style |= ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN;
    if (box_.scrollBars == ScrollBars::Vertical || box_.scrollBars == ScrollBars::Both)
      style |= WS_VSCROLL;
    if (box_.scrollBars == ScrollBars::Horizontal || box_.scrollBars == ScrollBars::Both)
      style |= WS_HSCROLL | ES_AUTOHSCROLL;
  } else {
    style |= ES_AUTOHSCROLL;
  }
  if (box_.readOnly) style |= ES_READONLY;
  createWindow("EDIT", "", style, box_.border ? WS_EX_CLIENTEDGE : 0);
  if (hwnd()) SendMessageA(hwnd(), EM_SETLIMITTEXT, 0, 0);  // no limit beyond the system's
  putText();
}

void TextBoxView::putText() {
  // Skipping an equal text also leaves the caret alone, which SetWindowTextA would move to the
  // start.
  if (!hwnd() || windowText() == box_.text()) return;
  // SetWindowTextA can send EN_CHANGE before it returns, so the flag has to span the call.
  putting_ = true;
  SetWindowTextA(hwnd(), box_.text().c_str());
  putting_ = false;
}

void TextBoxView::sync() {
  syncCommon();
  putText();
  // Painted at once: a long run that handles no message meanwhile shows it all the same.
  if (hwnd()) UpdateWindow(hwnd());
}

void TextBoxView::command(int code) {
  if (code != EN_CHANGE || putting_) return;
  const std::string typed = windowText();
  if (typed != box_.text()) box_.setText(typed);
}

std::optional<ControlView::TextFit> TextBoxView::textFit() const {
  if (!hwnd() || box_.text().empty() || box_.scrollBars != ScrollBars::None) return std::nullopt;
  // The edit's own layout: its formatting rectangle, and in it the lines that it wrapped the text
  // into, or the one line of a single-line box.
  RECT area{};
  SendMessageA(hwnd(), EM_GETRECT, 0, reinterpret_cast<LPARAM>(&area));
  const SIZE has{area.right - area.left, area.bottom - area.top};
  const auto font = reinterpret_cast<HFONT>(SendMessageA(hwnd(), WM_GETFONT, 0, 0));
  if (!box_.multiLine)
    return TextFit{measureText(font, box_.text(), DT_SINGLELINE | DT_NOPREFIX, has.cx), has};
  const SIZE line = measureText(font, " ", DT_SINGLELINE, 0);
  const auto lines = static_cast<int>(SendMessageA(hwnd(), EM_GETLINECOUNT, 0, 0));
  return TextFit{SIZE{has.cx, lines * line.cy}, has};
}

}  // namespace vlq::forms::win32
