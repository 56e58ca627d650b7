#pragma once
// System information through kernel32.

#include "platform/System.h"

namespace vlq::win32 {

class Win32System : public System {
 public:
  uint32_t getWindowsDirectory(char* buffer, uint32_t size) override;
  uint32_t getSystemDirectory(char* buffer, uint32_t size) override;
  std::string programFolder() override;
};

}  // namespace vlq::win32
