#include "platform/sandbox/AtomicFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <string>

#include "platform/Errors.h"
#include "platform/ScopeExit.h"
#include "platform/sandbox/Descriptor.h"

namespace vlq::sandbox {

namespace {

constexpr std::string_view kTemporarySuffix = ".tmp";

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

// Whether name is that of a temporary file of a replacement of the file named fileName.
bool isTemporaryName(const std::string& name, const std::string& fileName) {
  return name.size() > fileName.size() + 1 + kTemporarySuffix.size() &&
         name.compare(0, fileName.size() + 1, fileName + ".") == 0 &&
         name.compare(name.size() - kTemporarySuffix.size(), std::string::npos, kTemporarySuffix) ==
             0;
}

}  // namespace

std::filesystem::path temporaryFileFor(const std::filesystem::path& file) {
  static std::atomic<unsigned> count{0};
  std::filesystem::path temporary = file;
  temporary += "." + std::to_string(::getpid()) + "-" + std::to_string(count++) +
               std::string(kTemporarySuffix);
  return temporary;
}

void replaceFileAtomically(const std::filesystem::path& file, std::string_view content) {
  // A name left by a stopped process of the same number is passed over.
  std::filesystem::path temporary;
  Descriptor fd;
  do {
    temporary = temporaryFileFor(file);
    fd.reset(::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0644));
  } while (!fd && errno == EEXIST);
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

void removeTemporaryFiles(const std::filesystem::path& file) {
  const std::string fileName = file.filename().string();
  std::error_code error;
  const std::filesystem::path folder = file.parent_path().empty() ? "." : file.parent_path();
  for (std::filesystem::directory_iterator entry(folder, error), end; !error && entry != end;
       entry.increment(error))
    if (isTemporaryName(entry->path().filename().string(), fileName))
      ::unlink(entry->path().c_str());
}

}  // namespace vlq::sandbox
