#include "platform/sandbox/HostError.h"

#include <cerrno>
#include <cstring>

#include "platform/Errors.h"
#include "platform/WinError.h"

namespace vlq::sandbox {

uint32_t windowsErrorOf(int hostError) {
  switch (hostError) {
    case ENOENT:
      return winerr::FileNotFound;
    case ENOTDIR:
      return winerr::PathNotFound;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case ELOOP:
      return winerr::AccessDenied;
    case EEXIST:
      return winerr::AlreadyExists;
    case ENOTEMPTY:
      return winerr::DirNotEmpty;
    case EBUSY:
    case ETXTBSY:
      return winerr::SharingViolation;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return winerr::DiskFull;
    case ENAMETOOLONG:
      return winerr::FilenameTooLong;
    case EMFILE:
    case ENFILE:
      return winerr::TooManyOpenFiles;
    case ENOMEM:
      return winerr::NotEnoughMemory;
    default:
      return winerr::GeneralFailure;
  }
}

// Several host errors share one Windows number, so the message keeps the host's wording: EROFS and
// EACCES both give AccessDenied but read differently.
void throwHostError(int hostError, const std::string& what, const std::string& path) {
  throw PlatformError(windowsErrorOf(hostError),
                      what + " " + path + ": " + std::strerror(hostError));
}

}  // namespace vlq::sandbox
