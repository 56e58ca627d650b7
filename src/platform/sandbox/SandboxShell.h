#pragma once
// The sandbox's shell runs nothing: it records each document opened and each restart requested,
// one line each, in the machine's shell.log (UTF-8), where tests and package authors read them.

#include <filesystem>
#include <string>
#include <vector>

#include "platform/Shell.h"

namespace vlq::sandbox {

class SandboxShell : public Shell {
 public:
  static constexpr const char* kLogFile = "shell.log";

  explicit SandboxShell(std::filesystem::path logFile) : logFile_(std::move(logFile)) {}

  // Lines "open <target>".
  void openDocument(const std::string& target) override;
  // The line "restart".
  void restartWindows() override;

  // The lines recorded so far, in code-page text.
  std::vector<std::string> requests() const;

 private:
  void record(const std::string& line);

  std::filesystem::path logFile_;
};

}  // namespace vlq::sandbox
