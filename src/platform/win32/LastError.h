#pragma once
// Turns the failure of an API call into a PlatformError carrying GetLastError().

#include <string>

namespace vlq::win32 {

// Throws PlatformError(GetLastError(), operation + " " + path). Call it right after the failing
// API function, before anything else can change the thread's last error.
[[noreturn]] void throwLastError(const char* operation, const std::string& path);

}  // namespace vlq::win32
