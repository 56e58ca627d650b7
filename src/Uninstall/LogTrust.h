#pragma once
// Which records of a log the uninstaller carries out, decided before it asks anything.
//
// A known log is its own install's record, and every record is carried out: the installers' list
// of logs (common/KnownLogs.h) names it, or an entry of the system's list of programs does (its
// UninstallString, without the uninstaller's path and one pair of quotes around the rest, is the
// log). Paths are compared whole, as comparablePath gives them.
//
// Any other log is foreign, whatever its name (an earlier edition's log renamed, or one that no
// install wrote), and speaks only for the folder that holds it: its file and folder records inside
// that folder, at any depth, and its shortcuts (a file record whose long name ends in ".lnk") whose
// target is a file inside it are carried out; the rest of it is passed over. It speaks for nothing
// when its folder is a drive's root, the Windows folder or one inside it, a folder that a value of
// the current user's Shell Folders names or one inside it, or the programs' folder itself; and it
// is refused when it holds no record it may carry out.
//
// Whichever the log, a file or folder record whose path climbs (a component of dots alone) is
// passed over.

#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "common/UninstallLogRecord.h"
#include "platform/Platform.h"

namespace vlq {

class LogTrust {
 public:
  // What the log at logPath (a file that exists) may do; none when it is refused.
  static std::optional<LogTrust> of(Platform& platform, const std::string& logPath);

  // Whether the replay carries the record out.
  bool allows(const LogRecord& record) const;
  // Whether the log is carried out whole.
  bool known() const { return known_; }
  // The folder that holds the log, as compared (comparablePath), with its final backslash.
  const std::string& logFolder() const { return logFolder_; }

 private:
  LogTrust(Platform& platform, bool known, std::string logFolder)
      : platform_(&platform), known_(known), logFolder_(std::move(logFolder)) {}

  // Whether a foreign log's shortcut record starts a file inside its folder.
  bool startsInside(const std::string& link) const;

  Platform* platform_;
  bool known_;
  std::string logFolder_;
};

// Whether a path has a component of dots (and blanks) alone, which Windows may read as "..".
bool climbs(std::string_view path);

// Whether a path as compared (comparablePath) is folder (one ending in a backslash) or lies below
// it.
bool insideFolder(std::string_view path, std::string_view folder);

// Whether a key record names an entry of the system's list of programs: a key right below it.
bool isProgramEntry(const RegistryKeyRecord& record);

}  // namespace vlq
