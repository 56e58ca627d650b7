#pragma once
// The machine's system information: the Windows and system folders of its settings, the folder
// of the program that runs on it, and its locale.

#include <string>

#include "platform/System.h"
#include "platform/sandbox/LocaleFormat.h"

namespace vlq::sandbox {

class SandboxSystem : public System {
 public:
  // Folders without a trailing backslash (a drive's root keeps its own).
  SandboxSystem(std::string windowsFolder, std::string systemFolder, std::string programFolder,
                LocaleFormat locale);

  uint32_t getWindowsDirectory(char* buffer, uint32_t size) override;
  uint32_t getSystemDirectory(char* buffer, uint32_t size) override;
  std::string programFolder() override { return programFolder_; }
  std::string generalDate(const LocalTime& time) override { return locale_.generalDate(time); }
  std::string groupedDigits(uint64_t number) override { return locale_.groupedDigits(number); }

  void setProgramFolder(std::string folder) { programFolder_ = std::move(folder); }

 private:
  std::string windowsFolder_;
  std::string systemFolder_;
  std::string programFolder_;
  LocaleFormat locale_;
};

}  // namespace vlq::sandbox
