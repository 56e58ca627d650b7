#include "forms/win32/ControlView.h"

#include <vector>

#include "forms/win32/ContainerView.h"
#include "forms/win32/FormView.h"
#include "forms/win32/Handles.h"
#include "forms/win32/WindowClasses.h"

namespace vlq::forms::win32 {

ControlView::ControlView(HostContext& context, Control& control, ContainerView& container)
    : context_(context), control_(control), container_(container) {
  context_.views[&control_] = this;
}

ControlView::~ControlView() {
  // The entry may by now belong to another view of the same control, which must stay registered.
  if (context_.viewOf(control_) == this) context_.views.erase(&control_);
  if (window_) {
    // Removed before DestroyWindow(), because the derived part of the view is already gone and
    // messages sent during the destruction must not be routed to it.
    context_.windows.erase(window_);
    DestroyWindow(window_);
  }
}

RECT ControlView::pixelRect() const {
  return context_.metrics.rect(control_.bounds);
}

void ControlView::createWindow(const char* className, const std::string& text, DWORD style,
                               DWORD exStyle, WindowHandler* handler, int extraHeight) {
  const RECT r = pixelRect();
  style |= WS_CHILD | WS_CLIPSIBLINGS;
  if (control_.visible()) style |= WS_VISIBLE;
  if (!control_.enabled()) style |= WS_DISABLED;
  // The id is just a running number; the parent finds the view by window handle, not by id.
  const int id = context_.nextControlId++;
  window_ = CreateWindowExA(
      exStyle, className, text.c_str(), style, r.left, r.top, r.right - r.left,
      r.bottom - r.top + extraHeight, container_.containerHwnd(),
      reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), context_.instance, handler);
  if (!window_) return;
  context_.windows[window_] = this;
  SendMessageA(window_, WM_SETFONT, reinterpret_cast<WPARAM>(context_.gdi.font(control_.font)),
               FALSE);
  if (!control_.toolTip.empty()) container_.formView().setToolTip(window_, control_.toolTip);
}

void ControlView::forgetWindow() {
  // Nothing is destroyed here; the null handle keeps the destructor from calling DestroyWindow()
  // on a window that has already gone.
  if (window_) context_.windows.erase(window_);
  window_ = nullptr;
}

void ControlView::sync() {
  syncCommon();
}

void ControlView::syncCommon() {
  if (!window_) return;
  // The style bit is the control's own state, whereas IsWindowVisible() is also false while a
  // parent is hidden.
  const bool shown = (GetWindowLongA(window_, GWL_STYLE) & WS_VISIBLE) != 0;
  if (shown != control_.visible()) ShowWindow(window_, control_.visible() ? SW_SHOWNA : SW_HIDE);
  if ((IsWindowEnabled(window_) != FALSE) != control_.enabled())
    EnableWindow(window_, control_.enabled() ? TRUE : FALSE);
  container_.formView().setToolTip(window_, control_.toolTip);
  // Its place among the siblings may have changed (bringToFront), and with it, or with its
  // visibility, what a sibling frame lets be seen.
  container_.syncZOrder();
  container_.revealFrames();
}

std::string ControlView::windowText() const {
  if (!window_) return {};
  const int length = GetWindowTextLengthA(window_);
  // Leaves room for the closing zero: for a text of 2 characters the buffer has 4 bytes and got is
  // 2.
  std::vector<char> buffer(static_cast<std::size_t>(length) + 2);
  const int got = GetWindowTextA(window_, buffer.data(), static_cast<int>(buffer.size()));
  return std::string(buffer.data(), static_cast<std::size_t>(got > 0 ? got : 0));
}

std::optional<ControlView::TextFit> ControlView::windowTextFit(UINT format, int margin,
                                                               int lead) const {
  if (!window_) return std::nullopt;
  RECT client{};
  GetClientRect(window_, &client);
  const SIZE has{client.right - 2 * margin - lead, client.bottom - 2 * margin};
  const auto font = reinterpret_cast<HFONT>(SendMessageA(window_, WM_GETFONT, 0, 0));
  return TextFit{measureText(font, windowText(), format, has.cx), has};
}

SIZE measureText(HFONT font, const std::string& text, UINT format, int width) {
  const WindowDc screen(nullptr);
  const Selected selected(screen.get(), font);
  RECT r{0, 0, width, 0};
  DrawTextA(screen.get(), text.c_str(), -1, &r, format | DT_CALCRECT);
  return SIZE{r.right - r.left, r.bottom - r.top};
}

void ControlView::syncText(const std::string& text) {
  if (window_ && windowText() != text) SetWindowTextA(window_, text.c_str());
}

HBRUSH ControlView::controlColor(HDC dc) {
  SetTextColor(dc, colorRef(control_.foreColor));
  SetBkColor(dc, colorRef(control_.backColor));
  return context_.gdi.brush(control_.backColor);
}

}  // namespace vlq::forms::win32
