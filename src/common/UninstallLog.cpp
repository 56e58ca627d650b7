#include "common/UninstallLog.h"

#include <algorithm>

#include "common/ErrorModes.h"
#include "platform/Errors.h"

namespace vlq {

void UninstallLog::open(FileSystem& fileSystem, const std::string& path) {
  // Dropped first, so that a failed creation leaves the log closed instead of still writing to the
  // earlier file.
  writer_.reset();
  failFatally([&] { writer_ = fileSystem.createTextFile(path); });
}

void UninstallLog::close() {
  writer_.reset();
}

void UninstallLog::appendFolder(const std::string& path) {
  append(FolderRecord{path});
}

void UninstallLog::appendFile(const std::string& path) {
  append(FileRecord{path});
}

void UninstallLog::appendAssociation(const std::string& extension,
                                     const std::string& previousValue) {
  append(AssociationRecord{extension, previousValue});
}

void UninstallLog::appendRegistryKey(const std::string& keyPath) {
  append(RegistryKeyRecord{keyPath});
}

void UninstallLog::append(const LogRecord& record) {
  // One record is one line: a line end inside a path or name would add records of its own.
  const std::string line = logLine(record);
  if (std::any_of(line.begin(), line.end(), [](char c) { return c == '\r' || c == '\n'; }))
    throw ConversionError("a record of the uninstall log cannot hold a line end");
  // A longer line reads back as no record at all.
  if (line.size() > kMaxLogLineLength)
    throw ConversionError("a record of the uninstall log is longer than a log line may be");
  if (!writer_) throw FatalFailure("the uninstall log is not open");
  failFatally([&] { writer_->writeLine(line); });
}

}  // namespace vlq
