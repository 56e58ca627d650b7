#pragma once
// A Windows entry point's run of a program on the Win32 host. When the environment variable
// VLQ_SCRIPT names a script file, the host is driven by it, writes the transcript into the file
// that VLQ_TRANSCRIPT names and screenshots into the folder VLQ_SCREENSHOTS (one after every step
// as well when VLQ_SCREENSHOT_EVERY_STEP is set); otherwise the user drives it (and VLQ_TRANSCRIPT,
// when set, still records what is shown).

#include <functional>

#include "forms/Host.h"

namespace vlq::forms {

class Transcript;

// Runs program on the host and returns its exit code (forms/ExitCodes.h); a script failure
// (exitcode::ScriptFailure, its message on the standard error), vlq::EndProgram (its exit code) or
// any other exception that leaves the program (exitcode::HostFailure) ends here too.
int runOnWin32Host(const std::function<int(Host&)>& program);

// Runs a program that presents nothing (a silent run on the unattended host) and returns its exit
// code as runOnWin32Host does: no window, no system error box; the transcript goes to the file
// that VLQ_TRANSCRIPT names, when set.
int runUnattendedOnWin32(const std::function<int(Transcript&)>& program);

}  // namespace vlq::forms
