#pragma once
// Which records of a log the uninstaller carries out, decided before it asks anything.
//
// A log that the system's list of uninstallable programs names is its own install's record, and
// every record is carried out: an entry names it when its UninstallString, without the
// uninstaller's path and one pair of quotes around the rest, is the log's path (case-blind, both
// in their long form). Any other log speaks only for its own folder: it must be called
// "UnInstall.VLQUninstall" or "Uninstall.vlq" and lie in the folder that its first folder record
// names; then its file and folder records inside that folder and its shortcut (.lnk) records are
// carried out, and the rest of it is passed over. A log that is neither is refused. Whichever the
// log, a file or folder record whose path climbs (a component of dots alone) is passed over.

#include <optional>
#include <string>
#include <string_view>

#include "common/UninstallLogRecord.h"
#include "platform/Platform.h"

namespace vlq {

class LogTrust {
 public:
  // What the log at logPath (a file that exists) may do; none when it is refused.
  static std::optional<LogTrust> of(Platform& platform, const std::string& logPath);

  // Whether the replay carries the record out.
  bool allows(const LogRecord& record) const;
  // Whether the list of programs names the log.
  bool listed() const { return folder_.empty(); }

 private:
  explicit LogTrust(std::string folder) : folder_(std::move(folder)) {}

  std::string folder_;  // the only folder an unlisted log acts in; empty for a listed log
};

// The log that an UninstallString of the uninstaller names: the text after the path of
// Zapura.exe and the blanks that follow it, without one pair of enclosing quotes; none when the
// command starts another program.
std::optional<std::string> loggedPathOf(std::string_view uninstallString);

// Whether a path has a component of dots (and blanks) alone, which Windows may read as "..".
bool climbs(std::string_view path);

}  // namespace vlq
