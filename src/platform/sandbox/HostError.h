#pragma once
// Failures of host calls as the Windows error numbers the programs expect.

#include <cstdint>
#include <string>

#include "platform/WinError.h"

namespace vlq::sandbox {

uint32_t windowsErrorOf(int hostError);

// Throws the PlatformError for errno of a host call on a Windows path.
[[noreturn]] void throwHostError(int hostError, const std::string& what, const std::string& path);

}  // namespace vlq::sandbox
