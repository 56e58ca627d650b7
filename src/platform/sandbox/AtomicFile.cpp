#include "platform/sandbox/AtomicFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "platform/Errors.h"
#include "platform/ScopeExit.h"
#include "platform/sandbox/Descriptor.h"

namespace vlq::sandbox {

namespace {

[[noreturn]] void fail(const std::string& what, const std::filesystem::path& path, int error) {
  throw Error(what + " " + path.string() + ": " + std::strerror(error));
}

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
  const std::filesystem::path temporary = temporaryFileFor(file);
  Descriptor fd(
      ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0644));
  if (!fd) fail("cannot create", temporary, errno);
  // A temporary file that does not take the file's place is removed again.
  ScopeExit discard([&temporary] { ::unlink(temporary.c_str()); });
  if (const int error = writeAll(fd.get(), content)) fail("cannot write", temporary, error);
  if (::fsync(fd.get()) != 0) fail("cannot flush", temporary, errno);
  if (::close(fd.release()) != 0) fail("cannot close", temporary, errno);
  if (::rename(temporary.c_str(), file.c_str()) != 0) fail("cannot replace", file, errno);
  discard.dismiss();
  flushFolder(file.parent_path());
}

}  // namespace vlq::sandbox
