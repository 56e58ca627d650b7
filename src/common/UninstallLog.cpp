#include "common/UninstallLog.h"

#include "platform/Errors.h"
#include "platform/WinError.h"

namespace vlq {

void UninstallLog::open(FileSystem& fileSystem, const std::string& path) {
  writer_.reset();
  writer_ = fileSystem.createTextFile(path);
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
  if (!writer_) throw PlatformError(winerr::InvalidHandle, "the uninstall log is not open");
  writer_->writeLine(logLine(record));
}

}  // namespace vlq
