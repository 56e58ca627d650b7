#pragma once
// The rules that Windows and setup apply to what a description gives, checked on the values read
// from it: names Windows can hold, sub-paths that stay in their folder, path lengths on the
// sandbox's Italian machine, registry keys and value names, and the picture's shape.

#include <string>
#include <vector>

#include "Pack/Description.h"
#include "Pack/check/PictureProblems.h"

namespace vlq::pack {

// Reports each value of d that Windows or setup cannot take as it is.
void applyRules(const Description& d, DescriptionFindings& findings);

}  // namespace vlq::pack
