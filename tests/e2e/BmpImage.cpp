/*
 * Reads a screenshot from a BMP file and gives the colour of single pixels, with a tolerant
 * comparison and a text form for test messages. load checks the headers and the length before it
 * keeps the pixel bytes, so pixel has to check only its coordinates before it indexes rows_.
 */
#include "e2e/BmpImage.h"

#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>

namespace vlq::e2e {

namespace {

uint32_t le32(const std::vector<uint8_t>& b, std::size_t at) {
  return uint32_t{b.at(at)} | uint32_t{b.at(at + 1)} << 8 | uint32_t{b.at(at + 2)} << 16 |
         uint32_t{b.at(at + 3)} << 24;
}
uint16_t le16(const std::vector<uint8_t>& b, std::size_t at) {
  return static_cast<uint16_t>(b.at(at) | b.at(at + 1) << 8);
}

}  // namespace

std::string describe(const Rgb& c) {
  std::ostringstream out;
  out << "(" << c.red << ", " << c.green << ", " << c.blue << ")";
  return out.str();
}

bool closeTo(const Rgb& a, const Rgb& b, int tolerance) {
  const auto close = [&](int x, int y) { return x - y <= tolerance && y - x <= tolerance; };
  return close(a.red, b.red) && close(a.green, b.green) && close(a.blue, b.blue);
}

BmpImage BmpImage::load(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) throw std::runtime_error("no screenshot " + path);
  const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(file), {}};
  if (bytes.size() < 54 || bytes[0] != 'B' || bytes[1] != 'M')
    throw std::runtime_error("not a BMP file: " + path);
  const uint32_t offset = le32(bytes, 10);
  const auto width = static_cast<int32_t>(le32(bytes, 18));
  const auto height = static_cast<int32_t>(le32(bytes, 22));
  // A negative height would mean rows stored from the top, which pixel does not handle.
  if (le16(bytes, 28) != 24 || le32(bytes, 30) != 0 || width <= 0 || height <= 0)
    throw std::runtime_error("not a 24-bit bottom-up BMP: " + path);
  BmpImage image;
  image.width_ = width;
  image.height_ = height;
  // Rows are padded to a multiple of four bytes: a width of 5 needs 15 bytes and takes 16, while a
  // width of 4 stays at 12.
  image.stride_ = (static_cast<std::size_t>(width) * 3 + 3) & ~std::size_t{3};
  if (bytes.size() < offset + image.stride_ * static_cast<std::size_t>(height))
    throw std::runtime_error("a BMP file cut short: " + path);
  image.rows_.assign(bytes.begin() + offset, bytes.end());
  return image;
}

Rgb BmpImage::pixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) throw std::out_of_range("pixel outside");
  // The bottom row comes first, so with a height of 3 the row y = 0 starts at 2 * stride_. Each
  // pixel is stored as blue, green, red.
  const std::size_t at =
      static_cast<std::size_t>(height_ - 1 - y) * stride_ + static_cast<std::size_t>(x) * 3;
  return Rgb{rows_[at + 2], rows_[at + 1], rows_[at]};
}

}  // namespace vlq::e2e
