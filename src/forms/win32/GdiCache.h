#pragma once
// The fonts and brushes of the host's windows, made once per value and kept until the host ends.

#include <cstdint>
#include <map>
#include <string>
#include <tuple>

#include "forms/Types.h"
#include "forms/win32/Handles.h"
#include "forms/win32/Metrics.h"

namespace vlq::forms::win32 {

inline COLORREF colorRef(Color c) {
  return RGB(c.red, c.green, c.blue);
}

class GdiCache {
 public:
  explicit GdiCache(const Metrics& metrics) : metrics_(metrics) {}
  GdiCache(const GdiCache&) = delete;
  GdiCache& operator=(const GdiCache&) = delete;

  HFONT font(const Font& font);
  HBRUSH brush(Color color);

 private:
  const Metrics& metrics_;
  std::map<std::tuple<std::string, double, bool>, GdiObject<HFONT>> fonts_;
  std::map<uint32_t, GdiObject<HBRUSH>> brushes_;
};

}  // namespace vlq::forms::win32
