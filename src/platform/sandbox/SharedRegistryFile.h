#pragma once
// The registry file as the programs of one machine share it (two installs at once, a machine
// command reading meanwhile): each use of it is made under a lock of the machine, flock() on the
// lock file beside it (registry.lock), shared for reading and exclusive for a change; whatever
// another program changed since the last use is read first; and a change costs time in its own
// size, not in the file's.
//
// A change is appended to the file as a framed change of regedit's format (RegFile::change) and
// flushed to the disk, so that the file read from its start is always the whole registry as it is
// now. Another program finds it by the file's size and time of change and reads only what was
// appended; a file replaced (another inode) is read again whole. Once the appended changes have
// grown as large as the file's own sections, and at a clean close of a program that appended, the
// file is written whole again and replaced atomically (a temporary file of a name of its own,
// then a rename), so that a reader, locked or not, never sees a part of a change. A change left
// unfinished by a stopped program is not read, and the next change cuts it off.

#include <sys/stat.h>
#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>

#include "platform/sandbox/Descriptor.h"
#include "platform/sandbox/RegistryTree.h"

namespace vlq::sandbox {

class SharedRegistryFile {
 public:
  explicit SharedRegistryFile(std::filesystem::path file);

  const std::filesystem::path& path() const { return file_; }

  // The lock that one use of the file holds, released at the end of its scope.
  class Lock {
   public:
    explicit Lock(int fd) : fd_(fd) {}
    Lock(Lock&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    Lock& operator=(Lock&&) = delete;
    ~Lock();

   private:
    int fd_;
  };
  // Reading waits for a change under way; a machine without a lock file (never changed since it
  // has one) or on a medium that cannot hold one is read without the lock.
  Lock lockForReading();
  // A change waits for every other use. The first change of a program also removes what stopped
  // programs left of their replacements. Throws vlq::Error when the lock file cannot be made.
  Lock lockForChange();

  // Under a lock: brings tree up to date with the file, applying what was appended to it since the
  // last look. A file replaced since is read whole into a new tree, which is returned: tree's keys
  // are then no longer the registry's. Throws vlq::Error when the file cannot be read, saying why.
  std::optional<RegistryTree> update(RegistryTree& tree);

  // Under the lock for a change, after update() and the change made in tree: appends change
  // (RegFile::change), or writes tree whole when the appended changes would outgrow the file's own
  // sections. Throws vlq::Error when it cannot, having left the file as it was; the next update()
  // then reads it again whole.
  void append(const std::string& change, const RegistryTree& tree);
  // Under the lock for a change, after update(): writes tree whole, replacing the file atomically.
  // Throws vlq::Error as append() does.
  void replace(const RegistryTree& tree);
  // Whether this program appended changes that the file's own sections do not hold yet.
  bool appended() const { return appended_; }

 private:
  // What tells one state of the file from another without reading it.
  struct Identity {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    int64_t changed = 0;  // nanoseconds
    friend bool operator==(const Identity&, const Identity&) = default;
  };
  static Identity identityOf(const struct stat& status);
  // The file is read whole at the next update().
  void forget() { seen_.reset(); }

  std::filesystem::path file_;
  std::filesystem::path lockFile_;
  Descriptor lock_;
  bool swept_ = false;
  // The file as last read or written (all zero: there was none); none before the first look, or
  // when it is to be read whole.
  std::optional<Identity> seen_;
  off_t read_ = 0;        // the bytes of it that the tree holds
  off_t whole_ = 0;       // the bytes of its own sections, before any change appended
  bool unicode_ = false;  // a UTF-16 file, as RegFile writes it: changes can be appended
  bool appended_ = false;
};

}  // namespace vlq::sandbox
