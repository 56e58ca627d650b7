#include "Pack/check/PictureProblems.h"

#include <cmath>
#include <cstdint>

namespace vlq::pack {

namespace {

uint32_t le(const std::string& b, std::size_t at, int bytes) {
  uint32_t value = 0;
  for (int i = bytes - 1; i >= 0; --i)
    value = value << 8 | static_cast<unsigned char>(b[at + static_cast<std::size_t>(i)]);
  return value;
}

}  // namespace

std::vector<PictureProblem> pictureProblems(const std::string& bmp) {
  // A whole BMP: its headers lie inside it.
  std::vector<PictureProblem> problems;
  const uint32_t headerSize = le(bmp, 14, 4);
  const bool os2 = headerSize == 12;
  const double width = os2 ? le(bmp, 18, 2) : static_cast<int32_t>(le(bmp, 18, 4));
  // Negative: the rows run top down.
  const double height =
      std::abs(os2 ? le(bmp, 20, 2) : static_cast<double>(static_cast<int32_t>(le(bmp, 22, 4))));
  const uint32_t bits = le(bmp, os2 ? 24 : 28, 2);
  const double box = static_cast<double>(kPictureWidth) / kPictureHeight;
  if (std::abs(width / height / box - 1) > 0.1)
    problems.push_back({"picture-proportions",
                        std::to_string(static_cast<int>(width)) + "x" +
                            std::to_string(static_cast<int>(height)) +
                            " pixels, proportions more than a tenth from the image box's " +
                            std::to_string(kPictureWidth) + "x" + std::to_string(kPictureHeight) +
                            "; setup stretches the picture out of shape"});
  // The alpha mask of the longer headers.
  if (bits == 32 && headerSize >= 56 && le(bmp, 14 + 52, 4) != 0)
    problems.push_back(
        {"picture-alpha", "a 32-bit picture with an alpha channel; the image box shows it black"});
  return problems;
}

}  // namespace vlq::pack
