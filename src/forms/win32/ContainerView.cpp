/*
 * Holds the child views of a form or frame and passes on to them what Windows sends to their
 * parent window. createChildren() fills children_ once, while syncZOrder(), paintLabels() and
 * labelAt() read the model's order anew, so they follow a later reordering. Mouse clicks on labels
 * are put together here from button down, capture and button up, with pressed_ as the state
 * between the messages.
 */
#include "forms/win32/ContainerView.h"

#include <algorithm>

#include "forms/Control.h"
#include "forms/win32/ControlView.h"
#include "forms/win32/FrameView.h"
#include "forms/win32/LabelView.h"

namespace vlq::forms::win32 {

ContainerView::ContainerView(HostContext& context, Container& model)
    : shared_(context), model_(model) {}

ContainerView::~ContainerView() = default;

void ContainerView::createChildren() {
  // Created back to front: each new child window goes to the top of its siblings.
  const auto& controls = model_.children();
  for (auto it = controls.rbegin(); it != controls.rend(); ++it) {
    children_.push_back(makeView(shared_, **it, *this));
    children_.back()->create();
  }
  std::reverse(children_.begin(), children_.end());
  syncZOrder();
  revealFrames();
}

void ContainerView::syncZOrder() {
  HWND container = containerHwnd();
  if (!container) return;
  std::vector<HWND> wanted;
  // Labels have no window and are left out; only controls with one take part in the order.
  for (const Control* control : model_.children())
    if (const ControlView* view = shared_.viewOf(*control); view && view->hwnd())
      wanted.push_back(view->hwnd());
  std::vector<HWND> actual;
  // Walks the siblings from the top and skips windows that belong to no view, so that these do not
  // count as a difference.
  for (HWND child = GetWindow(container, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
    if (std::find(wanted.begin(), wanted.end(), child) != wanted.end()) actual.push_back(child);
  // Each control's syncCommon() ends up here, so an order that is already right must not move any
  // window.
  if (actual == wanted) return;
  HWND after = HWND_TOP;
  // Each window goes directly behind the one before: for A, B, C, A goes to the top, B behind A
  // and C behind B.
  for (HWND child : wanted) {
    SetWindowPos(child, after, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    after = child;
  }
}

void ContainerView::revealFrames() {
  for (const auto& child : children_)
    if (auto* frame = dynamic_cast<FrameView*>(child.get())) frame->reveal();
}

void ContainerView::forEachView(const std::function<void(ControlView&)>& visit) const {
  for (const auto& child : children_) {
    visit(*child);
    if (auto* frame = dynamic_cast<FrameView*>(child.get())) frame->forEachView(visit);
  }
}

// The labels in the model's front-to-back order, which bringToFront changes.
std::vector<LabelView*> ContainerView::labelsFrontFirst() const {
  std::vector<LabelView*> labels;
  for (const Control* control : model_.children())
    if (auto* label = dynamic_cast<LabelView*>(shared_.viewOf(*control))) labels.push_back(label);
  return labels;
}

void ContainerView::paintLabels(HDC dc) {
  const auto labels = labelsFrontFirst();
  for (auto it = labels.rbegin(); it != labels.rend(); ++it) (*it)->paint(dc);
}

// A hidden or disabled label does not end the search, so a click on it reaches an enabled label
// behind it.
LabelView* ContainerView::labelAt(POINT point) const {
  for (LabelView* label : labelsFrontFirst())
    if (label->label().visible() && label->label().enabled() && label->contains(point))
      return label;
  return nullptr;
}

std::optional<LRESULT> ContainerView::handleContainerMessage(HWND window, UINT message,
                                                             WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COMMAND:
      if (ControlView* view = shared_.viewOf(reinterpret_cast<HWND>(lParam))) {
        view->command(HIWORD(wParam));
        return 0;
      }
      return std::nullopt;
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
      if (ControlView* view = shared_.viewOf(reinterpret_cast<HWND>(lParam)))
        return reinterpret_cast<LRESULT>(view->controlColor(reinterpret_cast<HDC>(wParam)));
      return std::nullopt;
    case WM_DRAWITEM: {
      const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
      if (ControlView* view = shared_.viewOf(item->hwndItem)) {
        view->drawItem(*item);
        return TRUE;
      }
      return std::nullopt;
    }
    case WM_SETCURSOR:
      // A child window's WM_SETCURSOR is offered to its parent too; wParam then names the child,
      // and the label cursor must not apply.
      if (reinterpret_cast<HWND>(wParam) == window && LOWORD(lParam) == HTCLIENT) {
        POINT point;
        GetCursorPos(&point);
        ScreenToClient(window, &point);
        if (const LabelView* label = labelAt(point); label && label->label().handPointer) {
          SetCursor(LoadCursor(nullptr, IDC_HAND));
          return TRUE;
        }
      }
      return std::nullopt;
    case WM_LBUTTONDOWN: {
      const POINT point{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
      pressed_ = labelAt(point);
      // With the capture, the button up arrives even when the mouse has left the window.
      if (pressed_) SetCapture(window);
      return 0;
    }
    case WM_LBUTTONUP: {
      // The words are signed, since a captured mouse can be left of or above the window: 0xFFFB
      // means -5, not 65531.
      const POINT point{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
      // Taken out before ReleaseCapture(), which sends WM_CAPTURECHANGED and so clears pressed_;
      // the local copy is what the click test uses.
      LabelView* pressed = std::exchange(pressed_, nullptr);
      if (GetCapture() == window) ReleaseCapture();
      // A click: the button went down and up over the same label.
      if (pressed && labelAt(point) == pressed) pressed->label().click();
      return 0;
    }
    case WM_CAPTURECHANGED:
      // When another window takes the capture, the press is dropped and a later button up is no
      // click.
      pressed_ = nullptr;
      return 0;
    default:
      return std::nullopt;
  }
}

}  // namespace vlq::forms::win32
