#include "Uninstall/ShortenedLog.h"

#include "common/KnownLogs.h"
#include "common/UninstallLogRecord.h"
#include "platform/Errors.h"
#include "platform/FolderPath.h"
#include "platform/SharedNames.h"
#include "platform/WinError.h"

namespace vlq {

RecordedFile recordedFile(FileSystem& files, const std::string& path) {
  try {
    return (files.attributes(path) & fileattr::Directory) ? RecordedFile::Folder
                                                          : RecordedFile::There;
  } catch (const PlatformError& error) {
    constexpr uint32_t filenameTooLong = 206;  // ERROR_FILENAME_EXCED_RANGE
    for (const uint32_t none : {winerr::FileNotFound, winerr::PathNotFound, winerr::InvalidName,
                                winerr::BadPathname, filenameTooLong})
      if (error.code() == none) return RecordedFile::Gone;
    return RecordedFile::There;
  }
}

void writeShortenedLog(Platform& platform, const std::string& logPath, const LogTrust& trust,
                       RecordedFolders& folders, const std::set<std::string>& entryKeys) {
  FileSystem& files = platform.fileSystem;
  const std::size_t separator = logPath.find_last_of("\\/");
  const std::string beside =
      (separator == std::string::npos ? std::string() : logPath.substr(0, separator + 1)) +
      kReplacementCopyName;
  try {
    const auto log = files.openTextFile(logPath);
    const auto shortened = files.createTextFile(beside);
    std::set<std::string> keysWritten;
    for (std::string line; readLogLine(*log, line);) {
      const LogRecord record = parseLogLine(line);
      bool kept = false;
      if (const auto* file = std::get_if<FileRecord>(&record)) {
        kept = trust.allows(record) && recordedFile(files, file->path) == RecordedFile::There;
      } else if (const auto* folder = std::get_if<FolderRecord>(&record)) {
        kept = trust.allows(record) &&
               folders.stayedOnce(withBackslash(comparablePath(files, folder->path)));
      } else if (const auto* key = std::get_if<RegistryKeyRecord>(&record)) {
        kept = entryKeys.contains(key->keyPath) && keysWritten.insert(key->keyPath).second;
      }
      if (kept) shortened->writeLine(line);
    }
  } catch (const Error&) {
    try {
      files.deleteFile(beside);
    } catch (const Error&) {
    }
    throw;
  }
  files.moveFile(beside, logPath);
}

}  // namespace vlq
