#pragma once
// System information: the Windows and system folders, the running program's folder, and the
// user's locale as the programs' texts show dates and numbers.

#include <cstdint>
#include <string>

#include "platform/LocalTime.h"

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

  // The general date-and-time text of a moment in the user's locale: the short date, a blank and
  // the time (the date alone at midnight), as a program's general date format shows it.
  virtual std::string generalDate(const LocalTime& time) = 0;
  // A number as the picture "###,###,###" shows it: digits grouped in threes by the locale's
  // thousands separator, no leading zeros, so 0 gives the empty text.
  virtual std::string groupedDigits(uint64_t number) = 0;
};

}  // namespace vlq
