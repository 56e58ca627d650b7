#pragma once
// Pictures for the tests: whole BMP files of any size, depth and alpha mask.

#include <cstdint>
#include <string>

namespace vlq::test {

// A whole BMP: the file header (its size, the pixels' offset), the information header (40 bytes,
// or 108 with the colour masks, alpha last) and the pixel rows.
inline std::string bitmap(uint32_t width, uint32_t height, uint16_t bits = 24,
                          uint32_t alphaMask = 0) {
  const auto le32 = [](uint32_t value) {
    return std::string{static_cast<char>(value), static_cast<char>(value >> 8),
                       static_cast<char>(value >> 16), static_cast<char>(value >> 24)};
  };
  const uint32_t header = alphaMask ? 108 : 40;
  const uint32_t rows = (width * bits + 31) / 32 * 4 * height;
  std::string info = le32(header) + le32(width) + le32(height) +
                     std::string{1, 0, static_cast<char>(bits), 0} + le32(alphaMask ? 3 : 0) +
                     le32(rows) + le32(0) + le32(0) + le32(0) + le32(0);
  if (alphaMask) info += le32(0xFF0000) + le32(0xFF00) + le32(0xFF) + le32(alphaMask);
  info.resize(header, '\0');
  return "BM" + le32(14 + header + rows) + le32(0) + le32(14 + header) + info +
         std::string(rows, '\x40');
}

// A picture of the image box's proportions (3 x 4 against 167 x 220).
inline std::string boxBitmap() {
  return bitmap(3, 4);
}

}  // namespace vlq::test
