#include "platform/sandbox/OpenFiles.h"

#include <fcntl.h>

#include <cerrno>

#include "platform/sandbox/Descriptor.h"

namespace vlq::sandbox {

namespace {

// The byte of the host file whose lock stands for a use: one byte each, so that one look tells
// the uses apart.
off_t byteOf(FileUse use) {
  return use == FileUse::Written ? 0 : 1;
}

struct flock lockOf(FileUse use, short type) {
  struct flock lock {};
  lock.l_type = type;
  lock.l_whence = SEEK_SET;
  lock.l_start = byteOf(use);
  lock.l_len = 1;
  return lock;
}

}  // namespace

int holdInUse(int fd, FileUse use) {
  // A writer excludes another writer; images are shared by the programs that run them.
  struct flock lock = lockOf(use, use == FileUse::Written ? F_WRLCK : F_RDLCK);
  while (::fcntl(fd, F_OFD_SETLK, &lock) != 0) {
    if (errno == EINTR) continue;
    return errno == EACCES ? EAGAIN : errno;
  }
  return 0;
}

std::optional<FileUse> useOf(const std::string& host) {
  const Descriptor fd(::open(host.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
  if (!fd) return std::nullopt;
  for (const FileUse use : {FileUse::Written, FileUse::Running}) {
    // A write lock would conflict with any lock on the byte: the look reports the first one.
    struct flock lock = lockOf(use, F_WRLCK);
    if (::fcntl(fd.get(), F_OFD_GETLK, &lock) == 0 && lock.l_type != F_UNLCK) return use;
  }
  return std::nullopt;
}

}  // namespace vlq::sandbox
