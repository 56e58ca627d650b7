#include "platform/PictureFile.h"

#include <cstdint>

namespace vlq {

namespace {

uint32_t le16(const std::string& b, std::size_t at) {
  return static_cast<unsigned char>(b[at]) |
         static_cast<uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8;
}

uint32_t le32(const std::string& b, std::size_t at) {
  return le16(b, at) | le16(b, at + 2) << 16;
}

constexpr uint32_t kRgb = 0, kBitFields = 3;

// The bit counts of uncompressed rows and of rows with colour masks; no other compression.
bool rowsReadable(uint32_t compression, uint32_t bits) {
  switch (compression) {
    case kRgb:
      return bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
    case kBitFields:
      return bits == 16 || bits == 32;
    default:
      return false;
  }
}

// A BMP file whose headers, colour masks, colour table and pixel rows (at the size its header
// claims) all lie inside it: the platform's loader reads past the end of any other (under Wine it
// crashes on some, and shows noise for a file cut short).
bool wholeBitmap(const std::string& b) {
  constexpr uint64_t kFileHeader = 14;
  const uint64_t size = b.size();
  if (size < kFileHeader + 12) return false;
  const uint64_t offset = le32(b, 10);
  const uint64_t headerSize = le32(b, 14);
  if (kFileHeader + headerSize > size) return false;
  int64_t width = 0, height = 0;
  uint32_t bits = 0, compression = kRgb;
  uint64_t colors = 0, colorSize = 4;
  if (headerSize == 12) {  // the OS/2 header: 16-bit sizes, three-byte colours
    width = le16(b, 18);
    height = le16(b, 20);
    bits = le16(b, 24);
    colorSize = 3;
  } else if (headerSize == 40 || headerSize == 52 || headerSize == 56 || headerSize == 108 ||
             headerSize == 124) {
    width = static_cast<int32_t>(le32(b, 18));
    height = static_cast<int32_t>(le32(b, 22));  // negative: the rows run top down
    bits = le16(b, 28);
    compression = le32(b, 30);
    colors = le32(b, 46);
  } else {
    return false;
  }
  if (!rowsReadable(compression, bits) || width <= 0 || height == 0) return false;
  if (colors == 0 && bits <= 8) colors = uint64_t{1} << bits;
  // The three masks follow a 40-byte header; longer headers hold them.
  const uint64_t masks = compression == kBitFields && headerSize == 40 ? 12 : 0;
  if (offset < kFileHeader + headerSize + masks + colors * colorSize || offset > size) return false;
  const uint64_t stride = (static_cast<uint64_t>(width) * bits + 31) / 32 * 4;
  const uint64_t rows = static_cast<uint64_t>(height < 0 ? -height : height);
  return rows <= (size - offset) / stride;
}

}  // namespace

PictureKind pictureKind(const std::string& b) {
  const auto at = [&](std::size_t i) { return static_cast<unsigned char>(b[i]); };
  if (b.size() >= 2 && b[0] == 'B' && b[1] == 'M')
    return wholeBitmap(b) ? PictureKind::Bitmap : PictureKind::None;
  if (b.size() >= 4 && at(0) == 0xFF && at(1) == 0xD8 && at(2) == 0xFF) return PictureKind::Jpeg;
  if (b.size() >= 13 && (b.compare(0, 6, "GIF87a") == 0 || b.compare(0, 6, "GIF89a") == 0))
    return PictureKind::Gif;
  if (b.size() >= 22 && at(0) == 0 && at(1) == 0 && at(2) == 1 && at(3) == 0)
    return PictureKind::Icon;
  if (b.size() >= 22 && at(0) == 0xD7 && at(1) == 0xCD && at(2) == 0xC6 && at(3) == 0x9A)
    return PictureKind::Metafile;
  return PictureKind::None;
}

}  // namespace vlq
