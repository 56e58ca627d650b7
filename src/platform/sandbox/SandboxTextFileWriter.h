#pragma once
// A text file of the machine open for writing: each line goes straight to the host file with one
// write call, nothing is kept back in a buffer.

#include <memory>
#include <string>

#include "platform/FileSystem.h"
#include "platform/sandbox/Descriptor.h"
#include "platform/sandbox/OpenFiles.h"

namespace vlq::sandbox {

class SandboxTextFileWriter : public TextFileWriter {
 public:
  // Takes over the descriptor fd of the file named path, listed in openFiles until destroyed.
  SandboxTextFileWriter(Descriptor fd, std::string path, std::shared_ptr<OpenFiles> openFiles);
  SandboxTextFileWriter(const SandboxTextFileWriter&) = delete;
  SandboxTextFileWriter& operator=(const SandboxTextFileWriter&) = delete;
  ~SandboxTextFileWriter() override;

  void writeLine(const std::string& line) override;

 private:
  Descriptor fd_;
  std::string path_;
  std::shared_ptr<OpenFiles> openFiles_;
  OpenFiles::Id id_{};
};

}  // namespace vlq::sandbox
