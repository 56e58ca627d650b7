/*
 * Writes each line with a CR LF end to the descriptor it owns, and hands a failed write's error to
 * throwHostError() with the path.
 */
#include "platform/sandbox/SandboxTextFileWriter.h"

#include "platform/sandbox/HostError.h"

namespace vlq::sandbox {

SandboxTextFileWriter::SandboxTextFileWriter(Descriptor fd, std::string path)
    : fd_(std::move(fd)), path_(std::move(path)) {}

void SandboxTextFileWriter::writeLine(const std::string& line) {
  if (const int error = writeAll(fd_.get(), line + "\r\n"))
    throwHostError(error, "cannot write", path_);
}

}  // namespace vlq::sandbox
