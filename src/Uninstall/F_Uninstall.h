#pragma once
// F_Uninstall, the uninstaller's only form, never shown: its Load handler takes the log named by
// the command line, decides which of its records it may carry out (LogTrust.h), asks for
// confirmation and replays it line by line, then ends the program. The folders of the log are
// kept once each (RecordedFolders.h), to be removed deepest first: with the entry's key and what
// was left, the only part of the log kept in memory.
//
// A file that could not be deleted, and a record reached through a link, are left: the log and
// the program's entry then stay, the log shortened to what is left (ShortenedLog.h), and the last
// message names what is left.
//
// Each record's outcome, the answer to the question and the end go to the run log (RunLog.h),
// when the command line names one.

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>

#include "Uninstall/LeftObjects.h"
#include "Uninstall/LogTrust.h"
#include "Uninstall/RecordedFolders.h"

#include "forms/Controls.h"
#include "forms/Form.h"
#include "platform/Registry.h"

namespace vlq {

class UninstallProgram;

class F_Uninstall : public forms::Form {
 public:
  explicit F_Uninstall(UninstallProgram& program);

  void Form_Load();
  void RunUninstall();

  // Single deletions: every failure is passed over.
  void DeleteLoggedFile(const std::string& path);
  // The deletion of a file that a record names: false when it is left (reached through a link, or
  // there and not deleted); a file already gone counts as deleted.
  bool DeleteRecordedFile(const std::string& path);
  // Removes an empty folder: empty, else the text of the failure.
  std::string Uccidi(const std::string& path);
  void UccidiREg(RegKey root, const std::string& key);
  // Writes a REG_SZ value into an existing key, which is never created.
  void SetStringValue(RegKey root, const std::string& key, const std::string& valueName,
                      const std::string& value);

  // The log being processed.
  std::string LogPath;

 private:
  // The invalid-file message, then the end of the program with exitCode.
  [[noreturn]] void invalidFile(int exitCode);
  // One record of the replay, the number-th of the log.
  void replay(const LogRecord& record, std::uint64_t number);
  void replayFolder(const std::string& path, std::uint64_t number);
  // The recorded folders removed, deepest first, each outcome in the run log.
  void removeFolders();
  // A line of the run log.
  void note(const std::string& line);
  // The end of a replay that left nothing: the log, the folders, the entry; the success message.
  void finish();
  // Deletes the copies that kills cut short beside their targets in the folders whose copies no
  // log names.
  void removeCutCopies();
  // The end of one that left something: the folders that can go, the log shortened; the message
  // that names what is left.
  [[noreturn]] void finishPartly();
  // The folder of a record's path, as compared (comparablePath); the folders compared are kept,
  // a bounded number of them, since a log names many files of each folder.
  const std::string& comparedFolderOf(const std::string& path);

  UninstallProgram& program_;
  std::unique_ptr<TextFileReader> log_;  // the open log
  std::optional<LogTrust> trust_;
  std::optional<RecordedFolders> folders_;
  // The key records of the program's entry, carried out last, once nothing is left.
  std::set<std::string> entryKeys_;
  LeftObjects left_;
  static constexpr std::size_t kMaxComparedFolders = 4096;
  std::unordered_map<std::string, std::string> comparedFolders_;
};

}  // namespace vlq
