#include "platform/sandbox/AtomicFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "platform/Errors.h"
#include "platform/sandbox/Descriptor.h"

namespace vlq::sandbox {

namespace {

[[noreturn]] void fail(const std::string& what, const std::filesystem::path& path, int error) {
  throw Error(what + " " + path.string() + ": " + std::strerror(error));
}

// A temporary file open for writing, removed again unless renamed.
class TemporaryFile {
 public:
  explicit TemporaryFile(std::filesystem::path path)
      : path_(std::move(path)),
        fd_(::open(path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0644)) {
    if (!fd_) fail("cannot create", path_, errno);
  }
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;
  ~TemporaryFile() {
    fd_.reset();
    if (!kept_) ::unlink(path_.c_str());
  }

  void write(std::string_view content) {
    if (const int error = writeAll(fd_.get(), content)) fail("cannot write", path_, error);
    if (::fsync(fd_.get()) != 0) fail("cannot flush", path_, errno);
    if (::close(fd_.release()) != 0) fail("cannot close", path_, errno);
  }

  void renameTo(const std::filesystem::path& target) {
    if (::rename(path_.c_str(), target.c_str()) != 0) fail("cannot replace", target, errno);
    kept_ = true;
  }

 private:
  std::filesystem::path path_;
  Descriptor fd_;
  bool kept_ = false;
};

// Makes the rename itself durable. A folder that cannot be opened or flushed leaves the rename
// done but perhaps not yet on the disk; nothing is torn either way.
void flushFolder(const std::filesystem::path& folder) {
  const Descriptor fd(
      ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (fd) ::fsync(fd.get());
}

}  // namespace

std::filesystem::path temporaryFileFor(const std::filesystem::path& file) {
  std::filesystem::path temporary = file;
  temporary += ".tmp";
  return temporary;
}

void replaceFileAtomically(const std::filesystem::path& file, std::string_view content) {
  TemporaryFile temporary(temporaryFileFor(file));
  temporary.write(content);
  temporary.renameTo(file);
  flushFolder(file.parent_path());
}

}  // namespace vlq::sandbox
