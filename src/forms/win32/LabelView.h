#pragma once
// A label is windowless, as in the platform's toolkit: its container paints it (DrawText over the
// container's background, or over its own colour when it is not transparent) and hands it the
// clicks on its place. A label that sizes itself takes the size of its text.

#include "forms/Controls.h"
#include "forms/win32/ControlView.h"

namespace vlq::forms::win32 {

class LabelView : public ControlView {
 public:
  LabelView(HostContext& context, Label& label, ContainerView& container);

  Label& label() const { return label_; }
  void create() override;
  void sync() override;
  void forgetWindow() override {}

  // The place of the label in its container's client area, in pixels (its text's size when it
  // sizes itself).
  RECT rect() const;
  void paint(HDC dc) const;
  bool contains(POINT point) const;

 private:
  unsigned textFormat() const;
  void invalidate(const RECT& r) const;

  Label& label_;
  RECT painted_{};  // the place last painted, to be repainted when the label moves or shrinks
};

}  // namespace vlq::forms::win32
