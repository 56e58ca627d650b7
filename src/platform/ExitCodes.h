#pragma once
// The exit codes of both programs, the same on both builds; docs/exit-codes.md lists them.

namespace vlq::exitcode {

// The run ended as it should: an install completed (a restart declined too), an uninstall done.
inline constexpr int Done = 0;
// The user ended the run: the wizard's quit, or No at the uninstaller's confirmation.
inline constexpr int UserQuit = 1;
// The script could not drive the run.
inline constexpr int ScriptFailure = 2;
// A programming error, which no error mode swallows, ended the run.
inline constexpr int ProgramFault = 3;
// The package or the uninstall log is wrong: the file-list and shortcut-list errors of setup; a
// log that cannot be opened, is not trusted or is malformed, or none named (Zapura).
inline constexpr int PackageError = 4;
// A failure of the machine ended the run in fatal mode (the install's uninstall log that cannot be
// written, the uninstaller's log that cannot be read on, say).
inline constexpr int MachineFailure = 5;
// The run could not start or its host failed: the machine, the program's place, the script or the
// transcript (native), an exception that left the host (Windows).
inline constexpr int HostFailure = 6;
// The run ended, but something it should have made or removed is not there: the last message
// names it, and an uninstall keeps its log and the program's entry for a second run.
inline constexpr int DoneWithFailures = 7;
// The install is done and the package asks for a restart, which the command line kept from
// happening (/NORESTART, or a silent run); DoneWithFailures wins over it.
inline constexpr int RestartNeeded = 8;
// The command line's options cannot be followed (an unknown option, an install type the package
// does not offer, a folder that cannot be made, ...): nothing was made.
inline constexpr int OptionsRefused = 9;

}  // namespace vlq::exitcode
