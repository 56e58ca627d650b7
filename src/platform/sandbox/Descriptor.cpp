/*
 * Writes a whole buffer through a descriptor, going on after a short write with the bytes not yet
 * taken.
 */
#include "platform/sandbox/Descriptor.h"

#include <cerrno>

namespace vlq::sandbox {

int writeAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written < 0) return errno;
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return 0;
}

}  // namespace vlq::sandbox
