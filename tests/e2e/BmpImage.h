#pragma once
// A 24-bit BMP file as the Win32 host's screenshots write it, read back for pixel checks.

#include <cstdint>
#include <string>
#include <vector>

namespace vlq::e2e {

struct Rgb {
  int red = 0, green = 0, blue = 0;
  friend bool operator==(const Rgb&, const Rgb&) = default;
};

std::string describe(const Rgb& c);
// Each component differs by at most tolerance.
bool closeTo(const Rgb& a, const Rgb& b, int tolerance);

class BmpImage {
 public:
  // Throws std::runtime_error when the file is missing or not a 24-bit bottom-up BMP.
  static BmpImage load(const std::string& path);

  int width() const { return width_; }
  int height() const { return height_; }
  // x from the left, y from the top.
  Rgb pixel(int x, int y) const;

 private:
  int width_ = 0;
  int height_ = 0;
  std::size_t stride_ = 0;
  std::vector<uint8_t> rows_;  // bottom row first, as in the file
};

}  // namespace vlq::e2e
