// The Windows entry point of the uninstaller Zapura: the uninstaller on the real machine, given its
// command line as Windows hands it over (the program reads it, see common/UninstallCommandLine.h).
// Driven by a script when VLQ_SCRIPT names one (see Win32Run.h); with /S it presents nothing, on
// the unattended host (Uninstall/SilentUninstall.h).

#include "Uninstall/SilentUninstall.h"
#include "Uninstall/UninstallProgram.h"
#include "common/UninstallCommandLine.h"
#include "forms/win32/Win32Run.h"
#include "platform/win32/SystemLibraries.h"
#include "platform/win32/Win32Platform.h"
#include "platform/win32/WindowsApi.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR commandLine, int) {
  vlq::win32::loadLibrariesFromSystemFolderOnly();
  const std::string line = commandLine ? commandLine : "";
  if (vlq::readUninstallCommandLine(line).silent)
    return vlq::forms::runUnattendedOnWin32([&](vlq::forms::Transcript& transcript) {
      vlq::win32::Win32Platform machine;
      return vlq::runSilentUninstall(machine.platform(), transcript, line);
    });
  return vlq::forms::runOnWin32Host([&](vlq::forms::Host& host) {
    vlq::win32::Win32Platform machine;
    return vlq::runUninstall(machine.platform(), host, line);
  });
}
