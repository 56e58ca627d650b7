// The Windows entry point of setup: the installer on the real machine, its forms as real windows,
// or none in a silent run. The command line holds the options of Setup/options/SetupOptions.h
// (/? shows them). Driven by a script when VLQ_SCRIPT names one (see Win32Run.h).

#include "Setup/SetupProgram.h"
#include "Setup/SilentSetup.h"
#include "forms/Transcript.h"
#include "forms/Types.h"
#include "forms/win32/Win32Run.h"
#include "platform/ExitCodes.h"
#include "platform/win32/SystemLibraries.h"
#include "platform/win32/Win32Platform.h"
#include "platform/win32/WindowsApi.h"

namespace {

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
  if (options.silent)
    return vlq::forms::runUnattendedOnWin32([&](vlq::forms::Transcript& transcript) {
      vlq::win32::Win32Platform machine;
      return vlq::runSilentSetup(machine.platform(), transcript, options);
    });
  return vlq::forms::runOnWin32Host([&](vlq::forms::Host& host) {
    vlq::win32::Win32Platform machine;
    return vlq::runSetup(machine.platform(), host, options);
  });
}
