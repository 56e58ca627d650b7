#pragma once
// A finding of the package check on a package that build wrote, told where the author can mend
// it: at the description's line and field of the value it comes from, in UTF-8, with the
// package's file, line and field as its note.

#include "Pack/Description.h"
#include "Pack/check/Finding.h"

namespace vlq::pack {

// The package's lists hold one record a line, in the description's order.
Finding describedFinding(const Description& d, const std::string& descriptionFile,
                         const Finding& packageFinding);

}  // namespace vlq::pack
