#pragma once
// What spoils a picture in setup's image box, told from a whole BMP's headers: the description's
// reader and the package check both ask.

#include <cstdint>
#include <string>
#include <vector>

namespace vlq::pack {

// The largest picture read: as large as a description may be.
inline constexpr std::uintmax_t kMaxPictureSize = 16 << 20;

// The image box the picture is stretched into, in pixels.
inline constexpr int kPictureWidth = 167;
inline constexpr int kPictureHeight = 220;

struct PictureProblem {
  const char* id;
  std::string text;
};

// What spoils a whole BMP picture in the image box: proportions that differ from the box's by
// more than a tenth (the picture is stretched), or an alpha channel (shown black).
std::vector<PictureProblem> pictureProblems(const std::string& bmp);

}  // namespace vlq::pack
