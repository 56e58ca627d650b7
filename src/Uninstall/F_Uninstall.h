#pragma once
// F_Uninstall, the uninstaller's only form, never shown: its Load handler takes the log named by
// the command line, decides which of its records it may carry out (LogTrust.h), asks for
// confirmation and replays it line by line, then ends the program. LIST1 holds the folders of the
// log in the order they were recorded, to be removed last recorded first: the only part of the log
// kept in memory.

#include <memory>
#include <optional>
#include <string>

#include "Uninstall/LogTrust.h"

#include "forms/Controls.h"
#include "forms/Form.h"
#include "platform/Registry.h"

namespace vlq {

class UninstallProgram;

class F_Uninstall : public forms::Form {
 public:
  explicit F_Uninstall(UninstallProgram& program);

  forms::ListBox LIST1{*this, "LIST1"};

  void Form_Load();
  void RunUninstall();

  // Single deletions: every failure is passed over.
  void DeleteLoggedFile(const std::string& path);
  void Uccidi(const std::string& path);
  void UccidiREg(RegKey root, const std::string& key);
  // Writes a REG_SZ value into an existing key, which is never created.
  void SetStringValue(RegKey root, const std::string& key, const std::string& valueName,
                      const std::string& value);

  // The log being processed.
  std::string LogPath;

 private:
  // The invalid-file message, then the end of the program with exitCode.
  [[noreturn]] void invalidFile(int exitCode);

  UninstallProgram& program_;
  std::unique_ptr<TextFileReader> log_;  // the open log
  std::optional<LogTrust> trust_;
};

}  // namespace vlq
