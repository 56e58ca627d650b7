// The native entry point of setup: the installer on a sandbox machine, driven by a script, or
// silently by its options.
//
//   VLQ_MACHINE     the machine's host folder; a new folder is laid out as a fresh Italian Windows
//   VLQ_SCRIPT      the script of user actions (forms/script/Script.h); none in a silent run (/S)
//   VLQ_TRANSCRIPT  optional: the file that receives the transcript of the run
//
// As the real setup is copied into every package, this program is copied into the package's
// folder inside the machine: its own place in the machine's drives is the package folder. Its
// arguments, joined by blanks, are the command line as Windows would hand it over: the options of
// Setup/options/SetupOptions.h (/? or --help prints them); a /LOG file is a path on the machine.

#include <filesystem>
#include <iostream>
#include <string>

#include "Setup/SetupProgram.h"
#include "Setup/SilentSetup.h"
#include "apps/sandbox/NativeRun.h"
#include "platform/Ansi.h"
#include "platform/Errors.h"
#include "platform/ExitCodes.h"

int main(int argc, char** argv) {
  using vlq::sandbox::SandboxMachine;
  std::string commandLine;
  for (int i = 1; i < argc; ++i) commandLine += (i > 1 ? " " : "") + std::string(argv[i]);
  if (commandLine == "--help") commandLine = "/?";
  const auto ansi = vlq::utf8ToAnsi(commandLine);
  vlq::SetupOptions options;
  try {
    if (!ansi) throw vlq::OptionsRefusal{"the command line is not code-page text"};
    options = vlq::parseSetupOptions(*ansi);
  } catch (const vlq::OptionsRefusal& refusal) {
    std::cerr << "setup: " << vlq::ansiToUtf8(refusal.message) << '\n';
    return vlq::exitcode::OptionsRefused;
  }
  options.commandLine = *ansi;
  if (options.help) {
    std::cout << vlq::ansiToUtf8(vlq::setupOptionsHelp()) << '\n';
    return vlq::exitcode::Done;
  }

  const auto openMachine = [](const std::filesystem::path& folder) {
    const std::filesystem::path self = std::filesystem::canonical("/proc/self/exe");
    std::string programPath;
    try {
      programPath = SandboxMachine::windowsPathIn(folder, self);
    } catch (const vlq::Error& e) {
      throw vlq::native::RunRefused{std::string("this program has no place in the machine: ") +
                                    e.what() +
                                    "; copy it into the package's folder inside the machine"};
    }
    return SandboxMachine::open(folder, programPath);
  };
  if (options.silent)
    return vlq::native::runNativeUnattended(
        "setup", openMachine, [&](vlq::Platform& platform, vlq::forms::Transcript& transcript) {
          return vlq::runSilentSetup(platform, transcript, options);
        });
  return vlq::native::runNative("setup", "drives the run", openMachine,
                                [&](vlq::Platform& platform, vlq::forms::Host& host) {
                                  return vlq::runSetup(platform, host, options);
                                });
}
