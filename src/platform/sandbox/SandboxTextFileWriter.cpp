#include "platform/sandbox/SandboxTextFileWriter.h"

#include <sys/stat.h>

#include <cerrno>

#include "platform/sandbox/HostError.h"

namespace vlq::sandbox {

SandboxTextFileWriter::SandboxTextFileWriter(Descriptor fd, std::string path,
                                             std::shared_ptr<OpenFiles> openFiles)
    : fd_(std::move(fd)), path_(std::move(path)), openFiles_(std::move(openFiles)) {
  struct stat info {};
  if (::fstat(fd_.get(), &info) != 0) throwHostError(errno, "cannot open", path_);
  id_ = {info.st_dev, info.st_ino};
  openFiles_->add(id_);
}

SandboxTextFileWriter::~SandboxTextFileWriter() {
  openFiles_->remove(id_);
}

void SandboxTextFileWriter::writeLine(const std::string& line) {
  if (const int error = writeAll(fd_.get(), line + "\r\n"))
    throwHostError(error, "cannot write", path_);
}

}  // namespace vlq::sandbox
