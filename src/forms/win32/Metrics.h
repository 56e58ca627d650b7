#pragma once
// Twips (1440 to the inch) and points turned into pixels at the screen's resolution.

#include "forms/Types.h"
#include "forms/win32/WindowsApi.h"

namespace vlq::forms::win32 {

class Metrics {
 public:
  // The resolution of the screen (GetDeviceCaps LOGPIXELSX / LOGPIXELSY).
  Metrics();
  Metrics(int dpiX, int dpiY) : dpiX_(dpiX), dpiY_(dpiY) {}

  int x(int twips) const { return MulDiv(twips, dpiX_, 1440); }
  int y(int twips) const { return MulDiv(twips, dpiY_, 1440); }
  // A place and size in twips as a pixel rectangle; the far edges are converted as places, so
  // that neighbouring controls stay flush.
  RECT rect(const Rect& r) const {
    return RECT{x(r.left), y(r.top), x(r.left + r.width), y(r.top + r.height)};
  }
  // The height argument of CreateFontA for a size in points (negative: the character height).
  int fontHeight(double points) const;

 private:
  int dpiX_ = 96;
  int dpiY_ = 96;
};

}  // namespace vlq::forms::win32
