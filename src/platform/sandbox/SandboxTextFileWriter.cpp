#include "platform/sandbox/SandboxTextFileWriter.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/sandbox/HostError.h"

namespace vlq::sandbox {

SandboxTextFileWriter::SandboxTextFileWriter(int fd, std::string path,
                                             std::shared_ptr<OpenFiles> openFiles)
    : fd_(fd), path_(std::move(path)), openFiles_(std::move(openFiles)) {
  struct stat info {};
  if (::fstat(fd_, &info) != 0) {
    const int error = errno;
    ::close(fd_);
    throwHostError(error, "cannot open", path_);
  }
  id_ = {info.st_dev, info.st_ino};
  openFiles_->add(id_);
}

SandboxTextFileWriter::~SandboxTextFileWriter() {
  openFiles_->remove(id_);
  ::close(fd_);
}

void SandboxTextFileWriter::writeLine(const std::string& line) {
  const std::string bytes = line + "\r\n";
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t written = ::write(fd_, bytes.data() + done, bytes.size() - done);
    if (written < 0) {
      if (errno == EINTR) continue;
      throwHostError(errno, "cannot write", path_);
    }
    done += static_cast<std::size_t>(written);
  }
}

}  // namespace vlq::sandbox
