#pragma once
// Failures of host calls as the Windows error numbers the programs expect.

#include <cstdint>
#include <string>

namespace vlq::sandbox {

namespace hosterr {
// Windows error numbers that only the sandbox reports.
constexpr uint32_t TooManyOpenFiles = 4;
constexpr uint32_t GeneralFailure = 31;
constexpr uint32_t DiskFull = 112;
constexpr uint32_t FilenameTooLong = 206;  // a path longer than the ANSI functions take
constexpr uint32_t Directory = 267;        // the name is not a folder's
}  // namespace hosterr

uint32_t windowsErrorOf(int hostError);

// Throws the PlatformError for errno of a host call on a Windows path.
[[noreturn]] void throwHostError(int hostError, const std::string& what, const std::string& path);

}  // namespace vlq::sandbox
