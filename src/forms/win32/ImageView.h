#pragma once
// An image box: a window of the host's own class that draws its picture stretched to its size,
// over its container's background.

#include <optional>
#include <string>

#include "forms/Controls.h"
#include "forms/win32/ControlView.h"
#include "forms/win32/PictureImage.h"
#include "forms/win32/WindowClasses.h"

namespace vlq::forms::win32 {

class ImageView : public ControlView, public WindowHandler {
 public:
  ImageView(HostContext& context, Image& image, ContainerView& container);
  void create() override;
  void sync() override;

  HostContext& context() override { return context_; }
  LRESULT handleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;
  void windowDestroyed() override { forgetWindow(); }

  bool hasPicture() const { return picture_.has_value(); }

 private:
  // Decodes the model's picture when it changed; true when it did.
  bool decode();

  Image& image_;
  bool decodedOnce_ = false;
  std::string decoded_;  // the bytes the picture was decoded from
  std::optional<PictureImage> picture_;
};

}  // namespace vlq::forms::win32
