#pragma once
// The exit codes of both programs, the same on both builds.

namespace vlq::exitcode {

inline constexpr int Done = 0;
// The run could not start or its host failed: the machine, the program's place, the script or the
// transcript (native), an exception that left the host (Windows).
inline constexpr int HostFailure = 1;
// The script could not drive the run.
inline constexpr int ScriptFailure = 2;
// A programming error, which no error mode swallows, ended the run.
inline constexpr int ProgramFault = 3;
// A failure of the machine ended the run in fatal mode (the install's uninstall log that cannot be
// written, say).
inline constexpr int MachineFailure = 5;

}  // namespace vlq::exitcode
