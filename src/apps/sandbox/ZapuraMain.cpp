// The native entry point of the uninstaller Zapura: the uninstaller on a sandbox machine, driven by
// a script, as if it were the machine's C:\WINDOWS\Zapura.exe.
//
//   VLQ_MACHINE     the machine's host folder
//   VLQ_SCRIPT      the answers to its message boxes (forms/script/Script.h); not needed with /S,
//                   which shows none
//   VLQ_TRANSCRIPT  optional: the file that receives the transcript of the run
//
// Its arguments, joined by blanks, are the command line as Windows would hand it over (the log's
// path, or a folder ending in a backslash, perhaps in one pair of quotes, after the options /S and
// /LOG=FILE); the program reads it.

#include <filesystem>
#include <string>

#include "Uninstall/SilentUninstall.h"
#include "Uninstall/UninstallProgram.h"
#include "apps/sandbox/NativeRun.h"
#include "common/UninstallCommandLine.h"
#include "platform/Ansi.h"
#include "platform/SharedNames.h"

int main(int argc, char** argv) {
  using vlq::sandbox::SandboxMachine;
  std::string commandLine;
  for (int i = 1; i < argc; ++i) commandLine += (i > 1 ? " " : "") + std::string(argv[i]);
  const auto ansi = vlq::utf8ToAnsi(commandLine);
  const auto openMachine = [](const std::filesystem::path& folder) {
    if (!SandboxMachine::isMachine(folder))
      throw vlq::native::RunRefused{"VLQ_MACHINE names no sandbox machine: " + folder.string() +
                                    " has no " + SandboxMachine::kSettingsFile};
    auto machine = SandboxMachine::open(folder, "");
    machine->setProgramPath(machine->settings().windowsFolder + "\\" + vlq::kUninstallerFileName);
    return machine;
  };
  if (ansi && vlq::readUninstallCommandLine(*ansi).silent)
    return vlq::native::runNativeUnattended(
        "zapura", openMachine, [&](vlq::Platform& platform, vlq::forms::Transcript& transcript) {
          return vlq::runSilentUninstall(platform, transcript, *ansi);
        });
  return vlq::native::runNative(
      "zapura", "answers the run", openMachine,
      [&](vlq::Platform& platform, vlq::forms::Host& host) {
        if (!ansi)
          throw vlq::native::RunRefused{"the command line is not code-page text: " + commandLine};
        return vlq::runUninstall(platform, host, *ansi);
      });
}
