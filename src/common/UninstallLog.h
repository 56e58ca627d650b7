#pragma once
// The writer of the uninstall log, "UnInstall.VLQUninstall" in the program folder. The install run
// opens it once, keeps it open to its end and appends whole lines; each line ends in CR LF and
// reaches the file before the append returns. A record is appended before the object it names is
// made, so that no object of the install is ever left without its record.
//
// A log that cannot be written ends the install: a log that cannot be created, an append to a log
// that is not open, and a failed or short write throw a FatalFailure (common/ErrorModes.h), which
// no skipped step swallows. A record holding a CR or LF throws a ConversionError and writes
// nothing, since it would read back as several, and so does one longer than kMaxLogLineLength,
// which would read back as none: that step is skipped, and the object the record would name is
// not made.

#include <memory>
#include <string>

#include "common/UninstallLogRecord.h"
#include "platform/FileSystem.h"
#include "platform/SharedNames.h"

namespace vlq {

class UninstallLog {
 public:
  // The name of the log in the program folder.
  static constexpr const char* kFileName = kUninstallLogFileName;

  UninstallLog() = default;
  UninstallLog(const UninstallLog&) = delete;
  UninstallLog& operator=(const UninstallLog&) = delete;

  // Creates the log at path, replacing an existing file, and keeps it open. Closes first a log
  // that is open. Throws a FatalFailure when the file cannot be created; the log is then not open.
  void open(FileSystem& fileSystem, const std::string& path);
  void close();
  bool isOpen() const { return writer_ != nullptr; }

  void appendFolder(const std::string& path);
  void appendFile(const std::string& path);
  void appendAssociation(const std::string& extension, const std::string& previousValue);
  void appendRegistryKey(const std::string& keyPath);

 private:
  void append(const LogRecord& record);

  std::unique_ptr<TextFileWriter> writer_;
};

}  // namespace vlq
