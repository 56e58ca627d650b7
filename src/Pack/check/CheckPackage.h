#pragma once
// The package check: reads the package in dir with the installer's own readers and reports every
// finding, in file and line order.

#include <filesystem>
#include <vector>

#include "Pack/check/Finding.h"

namespace vlq::pack {

std::vector<Finding> checkPackage(const std::filesystem::path& dir);

}  // namespace vlq::pack
