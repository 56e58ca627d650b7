/*
 * Reads the screen's resolution at construction, falling back to 96 dpi, and turns point sizes
 * into font heights.
 */
#include "forms/win32/Metrics.h"

#include <cmath>

#include "forms/win32/Handles.h"

namespace vlq::forms::win32 {

Metrics::Metrics() {
  const WindowDc screen(nullptr);
  dpiX_ = GetDeviceCaps(screen.get(), LOGPIXELSX);
  dpiY_ = GetDeviceCaps(screen.get(), LOGPIXELSY);
  if (dpiX_ <= 0) dpiX_ = 96;
  if (dpiY_ <= 0) dpiY_ = 96;
}

int Metrics::fontHeight(double points) const {
  // A point is 1/72 inch: 9 points at 96 dpi give 12 pixels, returned as -12.
  return -static_cast<int>(std::lround(points * dpiY_ / 72.0));
}

}  // namespace vlq::forms::win32
