#include "platform/sandbox/OpenFiles.h"

#include <fcntl.h>

#include <cerrno>

namespace vlq::sandbox {

namespace {

// The bytes of the host file whose locks stand for the uses: byte 0 is locked by a writer alone,
// byte 1 by a running image and by a writer too, so that a file is not written while it runs,
// nor run while it is written, even when both start at once.
struct flock lockOf(FileUse use, short type, off_t length) {
  struct flock lock {};
  lock.l_type = type;
  lock.l_whence = SEEK_SET;
  lock.l_start = use == FileUse::Written ? 0 : 1;
  lock.l_len = length;
  return lock;
}

}  // namespace

int holdInUse(int fd, FileUse use) {
  // A writer excludes any other use; an image is shared by the programs that run it.
  struct flock lock = use == FileUse::Written ? lockOf(use, F_WRLCK, 2) : lockOf(use, F_RDLCK, 1);
  while (::fcntl(fd, F_OFD_SETLK, &lock) != 0) {
    if (errno == EINTR) continue;
    return errno == EACCES ? EAGAIN : errno;
  }
  return 0;
}

std::optional<FileUse> useOf(int fd) {
  // A write lock on both bytes would conflict with any lock on either: the look reports one. A
  // writer's lock begins at byte 0, an image's at byte 1, and the two never stand together.
  struct flock lock = lockOf(FileUse::Written, F_WRLCK, 2);
  if (::fcntl(fd, F_OFD_GETLK, &lock) != 0 || lock.l_type == F_UNLCK) return std::nullopt;
  return lock.l_start == 0 ? FileUse::Written : FileUse::Running;
}

}  // namespace vlq::sandbox
