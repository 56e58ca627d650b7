#pragma once
// The uninstall logs that the installers of this machine wrote: one value per log under
// HKEY_LOCAL_MACHINE\<kKnownLogsKey>, named by the log's path as compared (comparablePath), its
// data the path as the installer wrote it. The installer enters a log before its first record, so
// that a log cut short by a kill is still one of this machine's; the uninstaller takes it out with
// the log. The key is shared by every installed program and stays, as the uninstaller's copy does.

#include <optional>
#include <string>
#include <string_view>

#include "platform/Platform.h"

namespace vlq {

// A path as two names of one file compare: forward slashes read as backslashes, doubled
// separators and "." levels taken out, the part of it that exists in its long form (short 8.3
// names replaced), lower case. A folder keeps its final backslash.
std::string comparablePath(FileSystem& files, const std::string& path);

// Enters the log at logPath (a file that exists) into the list. Throws a FatalFailure when the
// value cannot be written: a log the machine does not know could not undo all that it names.
void rememberLog(Platform& platform, const std::string& logPath);

// Whether the list names the log at logPath.
bool isKnownLog(Platform& platform, const std::string& logPath);

// Takes the log at logPath out of the list; nothing happens when the list does not name it.
void forgetLog(Platform& platform, const std::string& logPath);

// Whether an entry of the system's list of uninstallable programs names the log at logPath: its
// UninstallString starts the uninstaller with that log.
bool isListedLog(Platform& platform, const std::string& logPath);

// Whether the log at logPath is one that an install of this machine wrote: the list of logs or
// the list of programs names it. Such a log is carried out whole, and carried into a reinstall's.
bool isMachinesLog(Platform& platform, const std::string& logPath);

// The log that an UninstallString of the uninstaller names: the text after the path of
// Zapura.exe and the blanks that follow it, as the uninstaller reads it (its options, such as
// QuietUninstallString's /S, left out, and one pair of enclosing quotes); none when the command
// starts another program.
std::optional<std::string> loggedPathOf(std::string_view uninstallString);

}  // namespace vlq
