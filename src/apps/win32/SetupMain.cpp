// The Windows entry point of setup: the installer on the real machine, its forms as real windows.
// The command line is not read. Driven by a script when VLQ_SCRIPT names one (see Win32Run.h).

#include "Setup/SetupProgram.h"
#include "forms/win32/Win32Run.h"
#include "platform/win32/SystemLibraries.h"
#include "platform/win32/Win32Platform.h"
#include "platform/win32/WindowsApi.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  vlq::win32::loadLibrariesFromSystemFolderOnly();
  return vlq::forms::runOnWin32Host([](vlq::forms::Host& host) {
    vlq::win32::Win32Platform machine;
    return vlq::runSetup(machine.platform(), host);
  });
}
