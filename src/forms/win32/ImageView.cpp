/*
 * Decodes the model's picture when the view is created or synced, and draws the decoded result on
 * each paint. decode tells sync whether the bytes changed, so an unchanged picture costs neither a
 * decoding nor a repaint.
 */
#include "forms/win32/ImageView.h"

#include "forms/win32/ContainerView.h"

namespace vlq::forms::win32 {

ImageView::ImageView(HostContext& context, Image& image, ContainerView& container)
    : ControlView(context, image, container), image_(image) {}

void ImageView::create() {
  decode();
  createWindow(kImageClass, "", 0, 0, this);
}

bool ImageView::decode() {
  // The flag forces the first decoding, when decoded_ does not yet stand for any picture.
  if (decodedOnce_ && decoded_ == image_.picture()) return false;
  decodedOnce_ = true;
  decoded_ = image_.picture();
  picture_ = PictureImage::decode(decoded_);
  return true;
}

void ImageView::sync() {
  syncCommon();
  // decode runs first, so the picture stays current even while there is no window.
  if (decode() && hwnd()) InvalidateRect(hwnd(), nullptr, FALSE);
}

LRESULT ImageView::handleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_ERASEBKGND:
      return 1;
    case WM_PAINT: {
      PAINTSTRUCT paint;
      HDC dc = BeginPaint(window, &paint);
      RECT client;
      GetClientRect(window, &client);
      FillRect(dc, &client, context_.gdi.brush(container().background()));
      if (picture_) {
        if (image_.stretch) {
          picture_->draw(dc, client);
        } else {
          // Its own size, from the top left corner.
          const SIZE himetric = picture_->size();
          // HIMETRIC units are hundredths of a millimetre, 2540 to the inch: a width of 5080 at 96
          // dpi becomes 192 pixels.
          const RECT natural{0, 0, MulDiv(himetric.cx, GetDeviceCaps(dc, LOGPIXELSX), 2540),
                             MulDiv(himetric.cy, GetDeviceCaps(dc, LOGPIXELSY), 2540)};
          picture_->draw(dc, natural);
        }
      }
      EndPaint(window, &paint);
      return 0;
    }
    case WM_LBUTTONUP:
      if (image_.onClick) image_.onClick();
      return 0;
    default:
      return DefWindowProcA(window, message, wParam, lParam);
  }
}

}  // namespace vlq::forms::win32
