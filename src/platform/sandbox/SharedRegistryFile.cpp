/*
 * Keeps a registry tree in memory in step with a file that several processes change. A use takes a
 * lock, calls update() and, for a change, then append() or replace(); the returned Lock must live
 * until the last of these is done. seen_ identifies the state of the file last read or written,
 * while read_ and whole_ tell append() where to write and when a rewrite is due. A write that
 * fails clears seen_, which makes the next update() read everything again.
 */
#include "platform/sandbox/SharedRegistryFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/Errors.h"
#include "platform/ScopeExit.h"
#include "platform/sandbox/AtomicFile.h"
#include "platform/sandbox/RegFile.h"

namespace vlq::sandbox {

namespace {

[[noreturn]] void fail(const std::string& what, const std::filesystem::path& path, int error) {
  throw Error(what + " " + path.string() + ": " + std::strerror(error));
}

void lock(int fd, int operation, const std::filesystem::path& lockFile) {
  // A signal can interrupt the wait for the lock, which is then simply taken up again.
  while (::flock(fd, operation) != 0)
    if (errno != EINTR) fail("cannot lock", lockFile, errno);
}

// The bytes of an open file from offset to its end.
std::string readFrom(int fd, off_t offset, const std::filesystem::path& file) {
  std::string bytes;
  char buffer[1 << 16];
  for (;;) {
    const ssize_t count = ::pread(fd, buffer, sizeof buffer, offset);
    if (count < 0 && errno == EINTR) continue;
    if (count < 0) fail("cannot read the registry file", file, errno);
    // pread() may give fewer bytes than asked for before the end, so only a count of zero ends the
    // loop.
    if (count == 0) return bytes;
    bytes.append(buffer, static_cast<std::size_t>(count));
    offset += count;
  }
}

}  // namespace

SharedRegistryFile::Lock::~Lock() {
  // Unlocks without closing, as the descriptor stays in lock_ for the next use. Locks of one
  // SharedRegistryFile share that descriptor, so the end of one releases the lock for another
  // still alive.
  if (fd_ >= 0) ::flock(fd_, LOCK_UN);
}

SharedRegistryFile::SharedRegistryFile(std::filesystem::path file)
    : file_(std::move(file)), lockFile_(std::filesystem::path(file_).replace_extension(".lock")) {}

SharedRegistryFile::Identity SharedRegistryFile::identityOf(const struct stat& status) {
  return {status.st_dev, status.st_ino, status.st_size,
          static_cast<int64_t>(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec};
}

SharedRegistryFile::Lock SharedRegistryFile::lockForReading() {
  // Opened without O_CREAT, so that reading alone makes no lock file; the next call tries again.
  if (!lock_) lock_.reset(::open(lockFile_.c_str(), O_RDONLY | O_CLOEXEC));
  if (!lock_) return Lock(-1);
  lock(lock_.get(), LOCK_SH, lockFile_);
  return Lock(lock_.get());
}

SharedRegistryFile::Lock SharedRegistryFile::lockForChange() {
  if (!lock_) lock_.reset(::open(lockFile_.c_str(), O_RDONLY | O_CREAT | O_CLOEXEC, 0644));
  if (!lock_) fail("cannot make the lock file", lockFile_, errno);
  lock(lock_.get(), LOCK_EX, lockFile_);
  // Every replacement is made under this lock: a temporary file found now is a stopped one's.
  if (!swept_) removeTemporaryFiles(file_);
  swept_ = true;
  return Lock(lock_.get());
}

std::optional<RegistryTree> SharedRegistryFile::update(RegistryTree& tree) {
  struct stat status {};
  if (::stat(file_.c_str(), &status) != 0) {
    if (errno != ENOENT) fail("cannot read the registry file", file_, errno);
    // No file: an empty registry.
    if (seen_ == Identity{}) return std::nullopt;
    // All zero stands for "no file". Before the first look seen_ is empty, which differs from
    // that, so the first look still returns an empty tree.
    seen_ = Identity{};
    read_ = whole_ = 0;
    unicode_ = false;
    return RegistryTree();
  }
  if (S_ISDIR(status.st_mode)) throw Error("the registry file " + file_.string() + " is a folder");
  const Identity now = identityOf(status);
  if (seen_ == now) return std::nullopt;

  Descriptor fd(::open(file_.c_str(), O_RDONLY | O_CLOEXEC));
  if (!fd) fail("cannot read the registry file", file_, errno);
  // The file may have been replaced between stat() and open(), so the identity is taken again from
  // the descriptor whose bytes are read.
  if (::fstat(fd.get(), &status) != 0) fail("cannot read the registry file", file_, errno);
  const Identity opened = identityOf(status);
  // The same file, grown: only the changes appended to it are read.
  if (seen_ && unicode_ && seen_->device == opened.device && seen_->inode == opened.inode &&
      opened.size > read_) {
    // With read_ at 1000 and a file of 1200 bytes, parsing starts at byte 1000. read_ moves on
    // only by what readAppended() took, so an unfinished change at the end stays beyond it.
    try {
      read_ += static_cast<off_t>(
          RegFile::readAppended(readFrom(fd.get(), read_, file_), tree, file_.string()));
      seen_ = opened;
      return std::nullopt;
    } catch (const Error&) {
      // Read whole below, whose error names the line.
    }
  }
  // Forgotten first, so that an error while reading leaves no identity that a later update() would
  // take for current.
  forget();
  const std::string bytes = readFrom(fd.get(), 0, file_);
  RegistryTree fresh;
  read_ = whole_ = static_cast<off_t>(RegFile::read(bytes, fresh, file_.string()));
  // FF FE is the mark of little-endian UTF-16. A file without it is not appended to: append()
  // rewrites it whole.
  unicode_ = bytes.size() >= 2 && bytes[0] == '\xFF' && bytes[1] == '\xFE';
  seen_ = opened;
  return fresh;
}

void SharedRegistryFile::append(const std::string& change, const RegistryTree& tree) {
  const auto size = static_cast<off_t>(change.size());
  // With whole_ at 1000 and read_ at 1900, a change of 100 bytes is still appended, and one of 101
  // causes a rewrite. An inode of 0 means there was no file to append to.
  if (!seen_ || seen_->inode == 0 || !unicode_ || (read_ - whole_) + size > whole_) {
    replace(tree);
    return;
  }
  // Declared before cutOff and so destroyed after it: the descriptor is still open when the guard
  // truncates.
  Descriptor fd(::open(file_.c_str(), O_WRONLY | O_CLOEXEC | O_NOFOLLOW));
  if (!fd) {
    forget();
    fail("cannot write the registry file", file_, errno);
  }
  // A change that could not be written whole is cut off again, as one a stopped program left.
  ScopeExit cutOff([&] {
    if (::ftruncate(fd.get(), read_) != 0) {
      // The unfinished change stays, and is not read.
    }
    forget();
  });
  // Bytes beyond read_ are a change that update() did not take; they must go before the new one is
  // written in their place.
  if (seen_->size != read_ && ::ftruncate(fd.get(), read_) != 0)
    fail("cannot write the registry file", file_, errno);
  // The file is not opened for appending, so writing would otherwise start at its first byte.
  if (::lseek(fd.get(), read_, SEEK_SET) < 0) fail("cannot write the registry file", file_, errno);
  if (const int error = writeAll(fd.get(), change))
    fail("cannot write the registry file", file_, error);
  if (::fdatasync(fd.get()) != 0) fail("cannot flush the registry file", file_, errno);
  struct stat status {};
  if (::fstat(fd.get(), &status) != 0) fail("cannot write the registry file", file_, errno);
  // Up to here a throw cuts the file back to read_; from here on the change is on the disk and
  // stays.
  cutOff.dismiss();
  // Recording our own write keeps the next update() from applying a change that the tree already
  // holds.
  seen_ = identityOf(status);
  read_ += size;
  appended_ = true;
}

void SharedRegistryFile::replace(const RegistryTree& tree) {
  const std::string bytes = RegFile::write(tree);
  // If the replacement throws, seen_ is already empty and the next update() reads the file whole.
  forget();
  replaceFileAtomically(file_, bytes);
  struct stat status {};
  if (::stat(file_.c_str(), &status) != 0) return;  // read whole at the next look
  seen_ = identityOf(status);
  // Equal counts mean that nothing is appended yet, so append() measures its growth from this new
  // size.
  read_ = whole_ = static_cast<off_t>(bytes.size());
  unicode_ = true;
  appended_ = false;
}

}  // namespace vlq::sandbox
