#pragma once
// A text file of the machine open for writing: each line goes straight to the host file with one
// write call, nothing is kept back in a buffer.

#include <string>

#include "platform/FileSystem.h"
#include "platform/sandbox/Descriptor.h"

namespace vlq::sandbox {

class SandboxTextFileWriter : public TextFileWriter {
 public:
  // Takes over the descriptor fd of the file named path (its lock of the file's use with it).
  SandboxTextFileWriter(Descriptor fd, std::string path);
  SandboxTextFileWriter(const SandboxTextFileWriter&) = delete;
  SandboxTextFileWriter& operator=(const SandboxTextFileWriter&) = delete;

  void writeLine(const std::string& line) override;

 private:
  Descriptor fd_;
  std::string path_;
};

}  // namespace vlq::sandbox
