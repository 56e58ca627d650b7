#pragma once
// The rules that Windows and setup apply to what a description gives, checked on the values read
// from it: names Windows can hold, sub-paths that stay in their folder, path lengths on the
// sandbox's Italian machine, registry keys and value names, and the picture's shape.

#include <string>
#include <vector>

#include "Pack/Description.h"

namespace vlq::pack {

// Reports each value of d that Windows or setup cannot take as it is.
void applyRules(const Description& d, DescriptionFindings& findings);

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
