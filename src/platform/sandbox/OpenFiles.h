#pragma once
// Files in use. As on Windows, a file that a program of the machine holds open for writing, or
// runs as its image, is in use for every program of the machine, the holder included: it may be
// read, but neither replaced nor deleted.
//
// The holder puts an open file description lock (F_OFD_SETLK) on a byte of the host file, the
// byte telling how the file is used, for as long as its descriptor stays open; the others look for
// it with F_OFD_GETLK on a descriptor of their own. Such locks belong to the open file, not to a
// process, so that they conflict between two opens in one process as between two processes, and
// the kernel drops them when the last descriptor of the open file is closed. A process closes all
// of its descriptors when it ends, however it ends (a kill included): nothing stays in use after
// its holder is gone, and nothing about it is written anywhere.

#include <optional>

namespace vlq::sandbox {

enum class FileUse {
  Written,  // open for writing, shared with readers
  Running,  // a running program's image, which other programs may run too
};

// Marks the open file fd as used so while it stays open (fd open for writing for Written, for
// reading for Running). Returns 0, or the host error: EAGAIN when another open file holds it in a
// use that excludes this one (a writer excludes any other use; images are shared).
[[nodiscard]] int holdInUse(int fd, FileUse use);

// How another open file uses the host file open as fd (a descriptor of its own), if any.
std::optional<FileUse> useOf(int fd);

}  // namespace vlq::sandbox
