/*
 * Runs the top-level window of a form. create() makes the window and its child views and has to
 * come first, because show(), syncForm() and reportSize() return at once without a window.
 * handleMessage() deals with the form's own messages, then offers the rest to
 * handleContainerMessage() and at last to DefWindowProcA(). Size changes reach the model only
 * after reportSize() has noted a first size, and hide() switches that off again. When the window
 * goes, windowDestroyed() detaches the views from it.
 */
#include "forms/win32/FormView.h"

#include <algorithm>
#include <utility>

#include "forms/Controls.h"
#include "forms/Transcript.h"
#include "forms/win32/BufferedPaint.h"
#include "forms/win32/ButtonViews.h"
#include "forms/win32/ControlView.h"
#include "forms/win32/FrameView.h"
#include "forms/win32/WindowReach.h"

namespace vlq::forms::win32 {

namespace {

void windowStyles(const Form& form, DWORD& style, DWORD& exStyle) {
  // WS_CLIPCHILDREN keeps the form's own painting off its child windows, and WS_EX_CONTROLPARENT
  // lets Tab navigation go into them.
  style = WS_CLIPCHILDREN;
  exStyle = WS_EX_CONTROLPARENT;
  switch (form.borderStyle) {
    case BorderStyle::None:
      style |= WS_POPUP;
      break;
    case BorderStyle::FixedSingle:
      style |= WS_OVERLAPPED | WS_CAPTION;
      break;
    case BorderStyle::Sizable:
      style |= WS_OVERLAPPED | WS_CAPTION | WS_THICKFRAME;
      break;
    case BorderStyle::FixedDialog:
      style |= WS_OVERLAPPED | WS_CAPTION | WS_DLGFRAME;
      exStyle |= WS_EX_DLGMODALFRAME;
      break;
  }
  // Windows shows the minimise and maximise boxes only together with WS_SYSMENU, so without
  // controlBox neither is asked for, whatever minButton and maxButton say.
  if (form.controlBox && form.borderStyle != BorderStyle::None) {
    style |= WS_SYSMENU;
    if (form.minButton) style |= WS_MINIMIZEBOX;
    if (form.maxButton) style |= WS_MAXIMIZEBOX;
  }
  if (form.showInTaskbar) exStyle |= WS_EX_APPWINDOW;
}

RECT workArea() {
  // The whole screen is filled in first, so a failing SystemParametersInfoA() still leaves a
  // usable area.
  RECT area{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0);
  return area;
}

// The captions of the labels inside container, in its frames too.
void keepCaptions(const Container& container,
                  std::unordered_map<const Label*, std::string>& captions) {
  for (const Control* control : container.children()) {
    if (control->kind() == ControlKind::Label) {
      const auto* label = static_cast<const Label*>(control);
      captions[label] = label->caption();
    } else if (control->kind() == ControlKind::Frame) {
      keepCaptions(*static_cast<const Frame*>(control), captions);
    }
  }
}

}  // namespace

FormView::FormView(HostContext& context, Form& form) : ContainerView(context, form), form_(form) {}

// The window is destroyed here, while the base class still holds the child views, because
// windowDestroyed() visits them.
FormView::~FormView() {
  destroy();
}

void FormView::create(HWND owner) {
  windowStyles(form_, style_, exStyle_);
  // The design size is the inner size; the window adds its border and caption.
  RECT r{0, 0, shared_.metrics.x(form_.bounds.width), shared_.metrics.y(form_.bounds.height)};
  AdjustWindowRectEx(&r, style_, FALSE, exStyle_);
  // The cast picks the WindowHandler part of this object before the pointer becomes a void*, which
  // can be turned back only into the type it came from.
  window_ = CreateWindowExA(exStyle_, kFormClass, form_.caption().c_str(), style_, CW_USEDEFAULT,
                            CW_USEDEFAULT, r.right - r.left, r.bottom - r.top, owner, nullptr,
                            shared_.instance, static_cast<WindowHandler*>(this));
  if (!window_) return;
  if (form_.hasIcon) {
    // The program's icon: resource 1 of the executable, in both sizes (shared, never freed).
    for (const auto& [which, metric] :
         {std::pair{ICON_BIG, SM_CXICON}, std::pair{ICON_SMALL, SM_CXSMICON}}) {
      const int size = GetSystemMetrics(metric);
      HANDLE icon =
          LoadImageA(shared_.instance, MAKEINTRESOURCEA(1), IMAGE_ICON, size, size, LR_SHARED);
      if (icon) SendMessageA(window_, WM_SETICON, which, reinterpret_cast<LPARAM>(icon));
    }
  }
  // Kept before the views are made, so that captionAtCreation() can already answer while
  // createChildren() runs.
  keepCaptions(form_, captionsAtCreation_);
  createChildren();
}

const std::string& FormView::captionAtCreation(const Label& label) const {
  const auto kept = captionsAtCreation_.find(&label);
  // A label that was not in the form at creation has no kept caption and gives its present one.
  return kept != captionsAtCreation_.end() ? kept->second : label.caption();
}

void FormView::place(HWND owner) {
  RECT r{0, 0, shared_.metrics.x(form_.bounds.width), shared_.metrics.y(form_.bounds.height)};
  AdjustWindowRectEx(&r, style_, FALSE, exStyle_);
  int width = r.right - r.left;
  int height = r.bottom - r.top;
  const RECT area = workArea();
  if (form_.windowState == WindowState::Maximized) {
    // The work area is also the normal place of a maximised form: a window without a caption is
    // not always resized by its maximising (Wine leaves it as it was), and it must cover the
    // screen.
    SetWindowPos(window_, nullptr, area.left, area.top, area.right - area.left,
                 area.bottom - area.top, SWP_NOZORDER | SWP_NOACTIVATE);
    return;
  }
  if (width <= 0 || height <= 0) {
    // A form without a design size gets half the work area.
    width = (area.right - area.left) / 2;
    height = (area.bottom - area.top) / 2;
  }
  int left = 0;
  int top = 0;
  switch (form_.startPosition) {
    case StartPosition::Manual:
      // The design place is the inner area's; the window's border lies around it.
      left = shared_.metrics.x(form_.bounds.left) + r.left;
      top = shared_.metrics.y(form_.bounds.top) + r.top;
      break;
    case StartPosition::CenterOwner:
    case StartPosition::CenterScreen: {
      RECT around = area;
      // Without an owner, or with a hidden or minimised one, the form is centred in the work area
      // instead.
      if (form_.startPosition == StartPosition::CenterOwner && owner && IsWindowVisible(owner) &&
          !IsIconic(owner))
        GetWindowRect(owner, &around);
      // Half of the space left over goes to each side: a width of 400 in an area from 0 to 1920
      // gives a left of 760.
      left = around.left + (around.right - around.left - width) / 2;
      top = around.top + (around.bottom - around.top - height) / 2;
      break;
    }
  }
  SetWindowPos(window_, nullptr, left, top, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

void FormView::show(HWND owner) {
  if (!window_) return;
  // For a top-level window GWLP_HWNDPARENT sets the owner. A window cannot own itself, so that
  // case leaves the owner as it is.
  if (owner != window_ && GetWindow(window_, GW_OWNER) != owner)
    SetWindowLongPtrA(window_, GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(owner));
  // A form that is already visible keeps its place and state; show() then only brings it to the
  // front and sets the focus.
  if (!IsWindowVisible(window_)) {
    revealFrames();  // the frames that can be seen now show their controls at once
    place(GetWindow(window_, GW_OWNER));
    switch (form_.windowState) {
      case WindowState::Maximized:
        ShowWindow(window_, SW_SHOWMAXIMIZED);
        break;
      case WindowState::Minimized:
        ShowWindow(window_, SW_SHOWMINIMIZED);
        break;
      case WindowState::Normal:
        ShowWindow(window_, SW_SHOW);
        break;
    }
  }
  SetForegroundWindow(window_);
  SetActiveWindow(window_);
  // The focus goes to the default button, else to the first control that takes it.
  HWND focus = nullptr;
  forEachView([&](ControlView& view) {
    auto* button = dynamic_cast<CommandButtonView*>(&view);
    if (!focus && button && button->button().isDefault && shownAndEnabled(view.hwnd(), window_))
      focus = view.hwnd();
  });
  if (!focus) focus = GetNextDlgTabItem(window_, nullptr, FALSE);
  if (focus) SetFocus(focus);
  // Paints at once instead of waiting for the message loop to come to WM_PAINT.
  UpdateWindow(window_);
}

void FormView::hide() {
  if (window_) ShowWindow(window_, SW_HIDE);
  // From here WM_SIZE is not passed to the model until reportSize() runs again.
  sizeReported_ = false;
}

void FormView::destroy() {
  if (!window_) return;
  HWND window = window_;
  DestroyWindow(window);  // its child and owned windows go with it
  windowDestroyed();
}

// True while shared_.handling contains this form or one of its views that is a WindowHandler
// itself, views inside frames included.
bool FormView::handlingMessage() const {
  const auto& handling = shared_.handling;
  const auto busy = [&](const WindowHandler* handler) {
    return std::find(handling.begin(), handling.end(), handler) != handling.end();
  };
  bool any = busy(this);
  forEachView([&](ControlView& view) {
    if (const auto* handler = dynamic_cast<const WindowHandler*>(&view)) any = any || busy(handler);
  });
  return any;
}

void FormView::windowDestroyed() {
  // Cleared first, so that the methods that test window_ do nothing from here on.
  window_ = nullptr;
  toolTips_.forget();
  // The views no longer follow their controls.
  forEachView([this](ControlView& view) {
    view.forgetWindow();
    // Another view may have been registered for the control meanwhile, and its entry must stay.
    if (shared_.viewOf(view.control()) == &view) shared_.views.erase(&view.control());
  });
}

void FormView::syncForm() {
  if (!window_) return;
  char text[512] = {};
  GetWindowTextA(window_, text, sizeof text);
  if (form_.caption() != text) SetWindowTextA(window_, form_.caption().c_str());
  // Labels and drawn rectangles have no window of their own, so a change in them shows only when
  // the form is painted again.
  InvalidateRect(window_, nullptr, FALSE);
}

void FormView::reportSize() {
  if (!window_) return;
  RECT client;
  GetClientRect(window_, &client);
  // Both fields are set before resized(), so a WM_SIZE that arrives during that call is compared
  // with this size and not ignored.
  sizeReported_ = true;
  reportedSize_ = SIZE{client.right, client.bottom};
  form_.resized(client.right, client.bottom);
}

void FormView::recordFrontPage() {
  // A hidden form's page counts when the form is shown.
  if (!window_ || !shared_.transcript || !IsWindowVisible(window_)) return;
  // The walk starts at the front, so the first frame with its visible bit set is the page on top.
  // The search ends there even if that page is already recorded.
  for (HWND child = GetWindow(window_, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    auto* frame = dynamic_cast<FrameView*>(shared_.viewOf(child));
    if (!frame || (GetWindowLongA(child, GWL_STYLE) & WS_VISIBLE) == 0) continue;
    const std::string page = frame->frame().qualifiedName();
    if (page != frontPage_) {
      frontPage_ = page;
      shared_.transcript->pageShown(form_.name(), page);
    }
    return;
  }
}

void FormView::setToolTip(HWND tool, const std::string& text) {
  if (window_) toolTips_.set(window_, tool, text);
}

void FormView::pressDefaultButton(bool cancel) {
  HWND target = nullptr;
  forEachView([&](ControlView& view) {
    auto* button = dynamic_cast<CommandButtonView*>(&view);
    if (target || !button || !(cancel ? button->button().isCancel : button->button().isDefault))
      return;
    if (shownAndEnabled(view.hwnd(), window_)) target = view.hwnd();
  });
  // Clicked only after the visit, so that whatever the click sets off does not run in the middle
  // of the loop over the views.
  if (target) SendMessageA(target, BM_CLICK, 0, 0);
}

void FormView::paint(HDC dc, const RECT& client) {
  FillRect(dc, &client, shared_.gdi.brush(form_.backColor));
  // The stock DC_BRUSH takes its colour from the device context, so no brush has to be made for
  // each rectangle.
  HGDIOBJ dcBrush = GetStockObject(DC_BRUSH);
  for (const DrawnRect& d : form_.drawing()) {
    // FillRect() leaves out the right and bottom edge, hence the + 1: from 10 to 19 the box ends
    // at 20 and ten pixels are filled.
    const RECT box{d.left, d.top, d.right + 1, d.bottom + 1};  // corners included
    SetDCBrushColor(dc, colorRef(d.color));
    FillRect(dc, &box, static_cast<HBRUSH>(dcBrush));
  }
  paintLabels(dc);
}

LRESULT FormView::handleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COMMAND:
      // IsDialogMessage turns Enter and Escape into IDOK and IDCANCEL.
      if (lParam == 0 && (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL)) {
        pressDefaultButton(LOWORD(wParam) == IDCANCEL);
        return 0;
      }
      break;
    case WM_ERASEBKGND:
      // Claims the background as erased, since paint() fills the whole client area and erasing
      // first would flicker.
      return 1;
    case WM_PAINT:
      paintBuffered(window, shared_.backBuffer,
                    [this](HDC dc, const RECT& client) { paint(dc, client); });
      return 0;
    case WM_SIZE:
      // Resize for a change of size after the form was shown; the show reports the first size.
      if (sizeReported_ && wParam != SIZE_MINIMIZED) {
        const SIZE size{LOWORD(lParam), HIWORD(lParam)};
        if (size.cx != reportedSize_.cx || size.cy != reportedSize_.cy) {
          // Stored before resized(), so that a WM_SIZE of the same size arriving during that call
          // is not reported again.
          reportedSize_ = size;
          form_.resized(size.cx, size.cy);
        }
      }
      return 0;
    case WM_CLOSE:
      // The window is not destroyed by this message itself; the model's unload() takes over.
      // Without a control box the request is dropped, Alt+F4 included.
      if (form_.controlBox) form_.unload();
      return 0;
    case WM_ACTIVATE:
      if (LOWORD(wParam) == WA_INACTIVE) {
        HWND focus = GetFocus();
        if (focus && IsChild(window, focus)) lastFocus_ = focus;
        return 0;
      }
      // The remembered control may have been destroyed or moved since, so its handle is checked
      // before use. Returning 0 keeps DefWindowProcA() from giving the focus to the form itself.
      if (lastFocus_ && IsWindow(lastFocus_) && IsChild(window, lastFocus_)) {
        SetFocus(lastFocus_);
        return 0;
      }
      break;
    default:
      break;
  }
  if (auto handled = handleContainerMessage(window, message, wParam, lParam)) return *handled;
  return DefWindowProcA(window, message, wParam, lParam);
}

}  // namespace vlq::forms::win32
