#pragma once
// A text file written line by line with WriteFile: each line and its CR LF go to the system
// before writeLine returns, so a crash of the program loses no line already written.

#include <string>

#include "platform/FileSystem.h"
#include "platform/win32/FileHandle.h"

namespace vlq::win32 {

class Win32TextFileWriter : public TextFileWriter {
 public:
  // Creates the file with CreateFileA (replacing an existing one); throws when that fails.
  explicit Win32TextFileWriter(const std::string& path);
  void writeLine(const std::string& line) override;

 private:
  std::string path_;
  FileHandle file_;
};

}  // namespace vlq::win32
