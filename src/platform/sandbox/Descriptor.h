#pragma once
// The host's descriptors, each kind owned by a UniqueHandle, and the one loop that writes a
// buffer through a descriptor.

#include <dirent.h>
#include <unistd.h>

#include <string_view>

#include "platform/UniqueHandle.h"

namespace vlq::sandbox {

// A file or folder descriptor of open().
using Descriptor = UniqueHandle<int, ::close, -1>;
// An inotify instance of inotify_init1(), a descriptor closed as any other.
using InotifyDescriptor = UniqueHandle<int, ::close, -1>;
// A folder listing of opendir() or fdopendir().
using FolderListing = UniqueHandle<DIR*, ::closedir, nullptr>;

// Writes all of bytes to fd, again after an interrupted write. Returns 0, or the host error
// (errno) of the write that failed.
[[nodiscard]] int writeAll(int fd, std::string_view bytes);

}  // namespace vlq::sandbox
