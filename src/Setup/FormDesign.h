#pragma once
// Small helpers for the design values that the forms' constructors set.

#include <string>

#include "forms/Control.h"
#include "forms/Types.h"

namespace vlq::design {

// Place and size in twips: left, top, width, height.
inline void place(forms::Control& control, int left, int top, int width, int height) {
  control.bounds = forms::Rect{left, top, width, height};
}
// A control that sizes itself (auto-size labels) only gets a place.
inline void place(forms::Control& control, int left, int top) {
  control.bounds.left = left;
  control.bounds.top = top;
}

inline forms::Font font(const std::string& name, double size, bool bold = false) {
  return forms::Font{name, size, bold};
}
inline forms::Font arial(double size, bool bold = false) {
  return font("Arial", size, bold);
}

inline constexpr forms::Color kRed = forms::rgb(255, 0, 0);

}  // namespace vlq::design
