// Which files an image box takes as pictures: a BMP file only when its headers, colour table and
// rows at the size it claims lie inside it.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "forms/Picture.h"

namespace vlq::forms {
namespace {

void put(std::string& b, std::size_t at, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i)
    b[at + static_cast<std::size_t>(i)] = static_cast<char>(value >> (8 * i));
}

struct Bmp {
  int width = 3;
  int height = 2;
  int bits = 24;
  uint32_t compression = 0;  // BI_RGB; 3 is BI_BITFIELDS, 1 BI_RLE8
  uint32_t headerSize = 40;  // 12: the OS/2 header
  uint32_t colorsUsed = 0;
  std::size_t tableBytes = 0;  // colour masks and table, between the header and the rows
  std::size_t pixelBytes = 24;

  std::string file() const {
    std::string b(14 + headerSize + tableBytes + pixelBytes, '\0');
    b[0] = 'B';
    b[1] = 'M';
    put(b, 2, static_cast<uint32_t>(b.size()), 4);
    put(b, 10, static_cast<uint32_t>(14 + headerSize + tableBytes), 4);
    put(b, 14, headerSize, 4);
    if (headerSize == 12) {
      put(b, 18, static_cast<uint32_t>(width), 2);
      put(b, 20, static_cast<uint32_t>(height), 2);
      put(b, 22, 1, 2);
      put(b, 24, static_cast<uint32_t>(bits), 2);
    } else {
      put(b, 18, static_cast<uint32_t>(width), 4);
      put(b, 22, static_cast<uint32_t>(height), 4);
      put(b, 26, 1, 2);
      put(b, 28, static_cast<uint32_t>(bits), 2);
      put(b, 30, compression, 4);
      put(b, 46, colorsUsed, 4);
    }
    return b;
  }
};

struct PictureCase {
  const char* name;
  std::string bytes;
  PictureKind kind;
};

class PictureKindTest : public ::testing::TestWithParam<PictureCase> {};

TEST_P(PictureKindTest, Recognises) {
  EXPECT_EQ(pictureKind(GetParam().bytes), GetParam().kind);
}

using enum PictureKind;

INSTANTIATE_TEST_SUITE_P(
    Files, PictureKindTest,
    ::testing::Values(
        // 3 x 2 at 24 bits: rows of 9 bytes padded to 12.
        PictureCase{"Whole", Bmp{}.file(), Bitmap},
        PictureCase{"CutShort", Bmp{.pixelBytes = 23}.file(), None},
        PictureCase{"TopDown", Bmp{.height = -2}.file(), Bitmap},
        PictureCase{"TopDownCutShort", Bmp{.height = -2, .pixelBytes = 20}.file(), None},
        // 100 bytes that claim 3000 x 3000 at 32 bits.
        PictureCase{"ClaimsTooMuch",
                    Bmp{.width = 3000, .height = 3000, .bits = 32, .pixelBytes = 46}.file(), None},
        PictureCase{"ZeroHeight", Bmp{.height = 0}.file(), None},
        PictureCase{"NegativeWidth", Bmp{.width = -3}.file(), None},
        // 33 pixels of 1 bit: rows of 5 bytes padded to 8, after a table of 2 colours.
        PictureCase{
            "OneBit",
            Bmp{.width = 33, .height = 1, .bits = 1, .tableBytes = 8, .pixelBytes = 8}.file(),
            Bitmap},
        PictureCase{
            "OneBitCutShort",
            Bmp{.width = 33, .height = 1, .bits = 1, .tableBytes = 8, .pixelBytes = 7}.file(),
            None},
        // 8 bits: a table of 256 colours, or of as many as the header says it uses.
        PictureCase{"FullColourTable", Bmp{.bits = 8, .tableBytes = 1024, .pixelBytes = 8}.file(),
                    Bitmap},
        PictureCase{"ColourTableMissing",
                    Bmp{.bits = 8, .tableBytes = 8, .pixelBytes = 1024}.file(), None},
        PictureCase{"ColoursUsed",
                    Bmp{.bits = 8, .colorsUsed = 2, .tableBytes = 8, .pixelBytes = 8}.file(),
                    Bitmap},
        // Colour masks: 12 bytes after a 40-byte header, inside a 124-byte one.
        PictureCase{"BitFields",
                    Bmp{.bits = 16, .compression = 3, .tableBytes = 12, .pixelBytes = 16}.file(),
                    Bitmap},
        PictureCase{"BitFieldsMasksMissing",
                    Bmp{.bits = 16, .compression = 3, .pixelBytes = 28}.file(), None},
        PictureCase{"BitFieldsInAVersion5Header",
                    Bmp{.bits = 32, .compression = 3, .headerSize = 124}.file(), Bitmap},
        PictureCase{"BitFieldsAt24Bits", Bmp{.compression = 3, .tableBytes = 12}.file(), None},
        PictureCase{"RunLengthEncoded", Bmp{.bits = 8, .compression = 1, .tableBytes = 1024}.file(),
                    None},
        PictureCase{"BitCountUnknown", Bmp{.bits = 7}.file(), None},
        // The OS/2 header: 2 x 2 at 24 bits, rows of 6 bytes padded to 8.
        PictureCase{"Os2Header", Bmp{.width = 2, .headerSize = 12, .pixelBytes = 16}.file(),
                    Bitmap},
        PictureCase{"HeaderSizeUnknown", Bmp{.headerSize = 20}.file(), None},
        PictureCase{"HeaderCutShort", Bmp{}.file().substr(0, 30), None},
        PictureCase{"Gif", "GIF89a" + std::string(20, '\0'), Gif},
        PictureCase{"Text", "Questo non è un'immagine.", None}),
    [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace vlq::forms
