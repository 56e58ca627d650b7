#pragma once
// System information: the Windows and system folders and the running program's folder.

#include <cstdint>
#include <string>
#include "platform/FileSystem.h"

namespace vlq {

class System {
 public:
  virtual ~System() = default;

  // GetWindowsDirectoryA / GetSystemDirectoryA: the folder, without a trailing backslash, into a
  // buffer of size characters. Returns the length copied, or, when the buffer is too small, the
  // size needed (terminating NUL included) with the buffer left as it was.
  virtual uint32_t getWindowsDirectory(char* buffer, uint32_t size) = 0;
  virtual uint32_t getSystemDirectory(char* buffer, uint32_t size) = 0;

  // The folder of the running program, without a trailing backslash unless it is a drive root
  // (A:\).
  virtual std::string programFolder() = 0;
  // TEMP
  virtual std::string generalDate(const LocalTime& t) { return std::to_string(t.day)+"/"+std::to_string(t.month)+"/"+std::to_string(t.year)+" "+std::to_string(t.hour)+"."+std::to_string(t.minute)+"."+std::to_string(t.second); }
  virtual std::string groupedDigits(uint64_t n) { return n ? std::to_string(n) : ""; }
};

}  // namespace vlq
