// A reinstall into a program folder that holds the uninstall log of an earlier install (one that
// the list of logs names, or the list of programs, as it names a log written before the list of
// logs was kept): the new log carries the earlier log's records that it does not hold itself,
// after its own, so that one uninstall undoes both installs (the earlier association records, the
// types the extensions had before the first install, are replayed last).
//
// At every instant every object of both installs is named by a log that the machine knows:
//  1. the side name is entered into the list of logs, then the earlier log is moved to it in one
//     step: a kill before the move leaves it in its place, one after it leaves it under the side
//     name, known either way;
//  2. the new log is created and entered before its first record (RunInstall);
//  3. at the end of the run the earlier records that the new log lacks are appended to it; a kill
//     meanwhile leaves all of them in the side log still;
//  4. the side log is deleted, then taken out of the list (a kill between leaves a name of the
//     list that names no file).
// A side log that a killed reinstall left there (known) holds the records of the install before
// it: the log in its place, the killed run's, is first merged with it into a log of its own
// (entered, written, then moved over the side log), so that neither is lost.

#include <functional>
#include <string>
#include <type_traits>
#include <unordered_set>
#include <variant>

#include "Setup/install/InstallRun.h"
#include "common/ErrorModes.h"
#include "common/KnownLogs.h"
#include "common/UninstallLogRecord.h"

namespace vlq {

namespace {

// The log that merges a side log with the log in its place.
constexpr const char* kMergedLogName = "UnInstall.unione.VLQUninstall";

bool fileThere(FileSystem& files, const std::string& path) {
  bool there = false;
  skipStep([&] { there = files.probeRead(path); });
  return there;
}

// Calls each with every record line of the log at path.
template <class Each>
void eachLine(FileSystem& files, const std::string& path, Each&& each) {
  const std::unique_ptr<TextFileReader> reader = files.openTextFile(path);
  std::string line;
  while (readLogLine(*reader, line)) each(line);
}

// Appends the record of a line; a malformed line is no record a replay could follow: left out.
void appendRecord(UninstallLog& log, const std::string& line) {
  std::visit(
      [&](const auto& record) {
        using Record = std::decay_t<decltype(record)>;
        if constexpr (std::is_same_v<Record, FolderRecord>)
          log.appendFolder(record.path);
        else if constexpr (std::is_same_v<Record, FileRecord>)
          log.appendFile(record.path);
        else if constexpr (std::is_same_v<Record, AssociationRecord>)
          log.appendAssociation(record.extension, record.previousValue);
        else if constexpr (std::is_same_v<Record, RegistryKeyRecord>)
          log.appendRegistryKey(record.keyPath);
      },
      parseLogLine(line));
}

std::size_t lineHash(const std::string& line) {
  return std::hash<std::string>{}(line);
}

}  // namespace

void InstallRun::setAsideEarlierLog() {
  Platform& machine = platform();
  FileSystem& files = machine.fileSystem;
  const std::string logPath = programFolder() + UninstallLog::kFileName;
  const std::string sidePath = programFolder() + kEarlierLogName;
  const bool earlier = fileThere(files, logPath) && isMachinesLog(machine, logPath);
  const bool leftAside = fileThere(files, sidePath) && isKnownLog(machine, sidePath);
  if (earlier && leftAside) {
    const std::string mergedPath = programFolder() + kMergedLogName;
    rememberLog(machine, mergedPath);
    {
      UninstallLog merged;
      merged.open(files, mergedPath);
      std::unordered_set<std::size_t> held;
      for (const std::string& path : {sidePath, logPath})
        eachLine(files, path, [&](const std::string& line) {
          if (held.insert(lineHash(line)).second) appendRecord(merged, line);
        });
    }
    files.moveFile(mergedPath, sidePath);
    forgetLog(machine, mergedPath);
  } else if (earlier) {
    rememberLog(machine, sidePath);
    files.moveFile(logPath, sidePath);
  }
  carriesEarlierLog_ = earlier || leftAside;
}

void InstallRun::finishLog() {
  if (!log.isOpen()) return;
  Platform& machine = platform();
  FileSystem& files = machine.fileSystem;
  const std::string sidePath = programFolder() + kEarlierLogName;
  if (carriesEarlierLog_) {
    // The lines of the new log as hashes: what it holds already is not carried again.
    std::unordered_set<std::size_t> held;
    eachLine(files, programFolder() + UninstallLog::kFileName,
             [&](const std::string& line) { held.insert(lineHash(line)); });
    eachLine(files, sidePath, [&](const std::string& line) {
      if (held.insert(lineHash(line)).second) appendRecord(log, line);
    });
  }
  log.close();
  if (carriesEarlierLog_ && skipStep([&] { files.deleteFile(sidePath); }))
    forgetLog(machine, sidePath);
  carriesEarlierLog_ = false;
}

}  // namespace vlq
