#pragma once
// The names that the installer, the uninstaller and the sandbox machine's tools share: the keys of
// Windows that they read or write, the uninstaller's file and the uninstall log's, the copy that
// replaces a file.

namespace vlq {

// Windows' own settings under HKEY_LOCAL_MACHINE (ProgramFilesDir), and the system's list of
// uninstallable programs, one key per program.
inline constexpr const char* kCurrentVersionKey = "Software\\Microsoft\\Windows\\CurrentVersion";
inline constexpr const char* kUninstallListKey =
    "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall";

// The current user's table of special folders (key names are matched case-blind; this is how a
// new machine spells it).
inline constexpr const char* kShellFoldersKey =
    "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";

// The installers' list of the uninstall logs they wrote, under HKEY_LOCAL_MACHINE: one value per
// log (common/KnownLogs.h).
inline constexpr const char* kKnownLogsKey = "Software\\VLQ-Setup\\UninstallLogs";

// The uninstaller, as the installer copies it into the Windows folder.
inline constexpr const char* kUninstallerFileName = "Zapura.exe";

// The uninstall log in the program folder.
inline constexpr const char* kUninstallLogFileName = "UnInstall.VLQUninstall";

// The names the uninstaller tries, in this order, in a folder it is given: the earlier edition's
// log, then the installer's log name written in lower case (file names are matched case-blind).
inline constexpr const char* kEarlierEditionLogFileName = "Uninstall.vlq";
inline constexpr const char* kUninstallLogFileNameLowerCase = "Uninstall.vlquninstall";

// What a copy that replaces a file writes first, in the file's folder, before it takes the file's
// place. One name for every file of a folder: it fits wherever the folder's files fit (a folder's
// path leaves room for it), and a copy that a kill left is removed by the next replacement there.
inline constexpr const char* kReplacementCopyName = ".vlq-copy";

}  // namespace vlq
