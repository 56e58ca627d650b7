// The Windows entry point of setup: the installer on the real machine, its forms as real windows,
// or none in a silent run. The command line holds the options of Setup/options/SetupOptions.h
// (/? shows them). Driven by a script when VLQ_SCRIPT names one (see Win32Run.h).

#include "Setup/SetupProgram.h"
#include "Setup/SilentDriver.h"
#include "forms/Transcript.h"
#include "forms/Types.h"
#include "forms/win32/Win32Run.h"
#include "platform/Errors.h"
#include "platform/ExitCodes.h"
#include "platform/win32/SystemLibraries.h"
#include "platform/win32/Win32Platform.h"
#include "platform/win32/WindowsApi.h"

namespace {

// A silent run: no window at all; VLQ_TRANSCRIPT, when set, records what the forms show.
int runSilently(const vlq::SetupOptions& options) {
  char transcriptPath[MAX_PATH];
  const DWORD length = GetEnvironmentVariableA("VLQ_TRANSCRIPT", transcriptPath, MAX_PATH);
  try {
    vlq::forms::Transcript transcript =
        length > 0 && length < MAX_PATH
            ? vlq::forms::Transcript(std::string(transcriptPath, length))
            : vlq::forms::Transcript(vlq::forms::Transcript::Keeping::Nothing);
    vlq::win32::Win32Platform machine;
    return vlq::runSilentSetup(machine.platform(), transcript, options);
  } catch (const vlq::EndProgram& end) {
    return end.exitCode;
  } catch (...) {
    return vlq::exitcode::HostFailure;
  }
}

// A message of the command line's own, before any run: as a message box of the run would be.
int tell(const std::string& text, int style, int exitCode) {
  return vlq::forms::runOnWin32Host([&](vlq::forms::Host& host) {
    host.messageBox(text, style, "Setup");
    return exitCode;
  });
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR commandLine, int) {
  vlq::win32::loadLibrariesFromSystemFolderOnly();
  const std::string line = commandLine ? commandLine : "";
  vlq::SetupOptions options;
  try {
    options = vlq::parseSetupOptions(line);
  } catch (const vlq::OptionsRefusal& refusal) {
    // A command line meant to run silently shows nothing, whatever else is wrong with it.
    if (vlq::mentionsSilent(line)) return vlq::exitcode::OptionsRefused;
    return tell(refusal.message, vlq::forms::msgbox::Critical, vlq::exitcode::OptionsRefused);
  }
  options.commandLine = line;
  if (options.help)
    return tell(vlq::setupOptionsHelp(), vlq::forms::msgbox::Information, vlq::exitcode::Done);
  if (options.silent) return runSilently(options);
  return vlq::forms::runOnWin32Host([&](vlq::forms::Host& host) {
    vlq::win32::Win32Platform machine;
    return vlq::runSetup(machine.platform(), host, options);
  });
}
