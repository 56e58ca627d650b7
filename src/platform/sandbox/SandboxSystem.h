#pragma once
// The machine's system information: the Windows and system folders of its settings and the
// folder of the program that runs on it.

#include <string>

#include "platform/System.h"

namespace vlq::sandbox {

class SandboxSystem : public System {
 public:
  // Folders without a trailing backslash (a drive's root keeps its own).
  SandboxSystem(std::string windowsFolder, std::string systemFolder, std::string programFolder);

  uint32_t getWindowsDirectory(char* buffer, uint32_t size) override;
  uint32_t getSystemDirectory(char* buffer, uint32_t size) override;
  std::string programFolder() override { return programFolder_; }

  void setProgramFolder(std::string folder) { programFolder_ = std::move(folder); }

 private:
  std::string windowsFolder_;
  std::string systemFolder_;
  std::string programFolder_;
};

}  // namespace vlq::sandbox
