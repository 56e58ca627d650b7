#pragma once
// What forms and frames share as windows: the views of their children, the windowless labels that
// they paint and whose clicks they take, the front-to-back order of their child windows, and the
// notifications that their child windows send them.

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "forms/Container.h"
#include "forms/Types.h"
#include "forms/win32/HostContext.h"
#include "forms/win32/WindowsApi.h"

namespace vlq::forms::win32 {

class ControlView;
class FormView;
class LabelView;

class ContainerView {
 public:
  ContainerView(HostContext& context, Container& model);
  ContainerView(const ContainerView&) = delete;
  ContainerView& operator=(const ContainerView&) = delete;
  virtual ~ContainerView();

  virtual HWND containerHwnd() const = 0;
  virtual FormView& formView() = 0;
  virtual Color background() const = 0;
  Container& model() const { return model_; }

  // Makes a view and a window for each child, recursively, then orders the windows.
  void createChildren();
  // Orders the child windows front to back as the model's children are.
  void syncZOrder();
  // Gives the child frames that can now be seen the windows of their controls.
  void revealFrames();
  // The views of all controls inside, recursively.
  void forEachView(const std::function<void(ControlView&)>& visit) const;

  // Windowless labels, painted back to front over the container's background.
  void paintLabels(HDC dc);
  // The label a click at this point (client pixels) reaches: the front one, visible and enabled.
  LabelView* labelAt(POINT point) const;

  // Messages from the child windows (WM_COMMAND, WM_CTLCOLOR*, WM_DRAWITEM, WM_MEASUREITEM) and
  // the mouse over labels; nullopt for any other message.
  std::optional<LRESULT> handleContainerMessage(HWND window, UINT message, WPARAM wParam,
                                                LPARAM lParam);

 protected:
  HostContext& shared_;

 private:
  std::vector<LabelView*> labelsFrontFirst() const;

  Container& model_;
  std::vector<std::unique_ptr<ControlView>> children_;  // in the model's order
  LabelView* pressed_ = nullptr;                        // the label under a pressed button
};

}  // namespace vlq::forms::win32
