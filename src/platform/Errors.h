#pragma once
// The error hierarchy of both programs. Every failing operation throws an Error; the two error
// modes (skip and fatal, see common/ErrorModes.h) decide what a failure does. EndProgram is not an
// Error: it ends the program through every error mode and is caught only at the entry point and at
// the places where a host calls into the program.

#include <cstdint>
#include <stdexcept>
#include <string>

namespace vlq {

class Error : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A failure reported by the machine, with its Windows error number (ERROR_FILE_NOT_FOUND = 2, ...).
class PlatformError : public Error {
 public:
  PlatformError(uint32_t code, const std::string& what) : Error(what), code_(code) {}
  uint32_t code() const { return code_; }

 private:
  uint32_t code_;
};

// A value that cannot be converted as an operation requires (a text that is not a number, a number
// out of range).
class ConversionError : public Error {
 public:
  using Error::Error;
};

// Reading past the end of a file.
class EndOfFileError : public Error {
 public:
  EndOfFileError() : Error("input past end of file") {}
};

// Thrown to end the program; carries the process exit code.
struct EndProgram {
  int exitCode = 0;
};

}  // namespace vlq
