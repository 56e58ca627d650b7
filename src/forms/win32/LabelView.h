#pragma once
// A label is windowless, as in the platform's toolkit: its container paints it (DrawText over the
// container's background, or over its own colour when it is not transparent) and hands it the
// clicks on its place. A label that sizes itself takes the size of its text. Its changes reach the
// screen through the host's LabelPaints.

#include "forms/Controls.h"
#include "forms/win32/ControlView.h"

namespace vlq::forms::win32 {

class LabelView : public ControlView {
 public:
  LabelView(HostContext& context, Label& label, ContainerView& container);
  ~LabelView() override;

  Label& label() const { return label_; }
  void create() override;
  void sync() override;
  void forgetWindow() override {}

  // The place of the label in its container's client area, in pixels (its text's size when it
  // sizes itself).
  RECT rect() const;
  void paint(HDC dc);
  bool contains(POINT point) const;
  std::optional<TextFit> textFit() const override;
  // Marks the label's last place and its place now to be painted again; gives the container's
  // window that paints them (null when it has none).
  HWND invalidateChange();

 private:
  unsigned textFormat() const;

  Label& label_;
  RECT painted_{};               // the place last marked, to be repainted when the label moves
  std::string recordedCaption_;  // the caption last painted, for the record of paints
};

}  // namespace vlq::forms::win32
