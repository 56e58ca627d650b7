#pragma once
// System information through kernel32, the locale as the user's default locale gives it.

#include "platform/System.h"

namespace vlq::win32 {

class Win32System : public System {
 public:
  uint32_t getWindowsDirectory(char* buffer, uint32_t size) override;
  uint32_t getSystemDirectory(char* buffer, uint32_t size) override;
  std::string programFolder() override;
  std::string generalDate(const LocalTime& time) override;
  std::string groupedDigits(uint64_t number) override;
};

}  // namespace vlq::win32
