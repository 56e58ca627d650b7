/*
 * Throws the calling thread's last Windows error as an exception.
 */
#include "platform/win32/LastError.h"

#include "platform/Errors.h"
#include "platform/win32/WindowsApi.h"

namespace vlq::win32 {

void throwLastError(const char* operation, const std::string& path) {
  // Read first, since building the message could change it.
  const DWORD code = GetLastError();
  throw PlatformError(code,
                      std::string(operation) + " " + path + ": error " + std::to_string(code));
}

}  // namespace vlq::win32
