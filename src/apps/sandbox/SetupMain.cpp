// The native entry point of setup: the installer on a sandbox machine, driven by a script.
//
//   VLQ_MACHINE     the machine's host folder; a new folder is laid out as a fresh Italian Windows
//   VLQ_SCRIPT      the script of user actions (forms/script/Script.h)
//   VLQ_TRANSCRIPT  optional: the file that receives the transcript of the run
//
// As the real setup is copied into every package, this program is copied into the package's
// folder inside the machine: its own place in the machine's drives is the package folder. The
// command line is not read.

#include <filesystem>

#include "Setup/SetupProgram.h"
#include "apps/sandbox/NativeRun.h"
#include "platform/Errors.h"

int main() {
  using vlq::sandbox::SandboxMachine;
  return vlq::native::runNative(
      "setup", "drives the run",
      [](const std::filesystem::path& folder) {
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
      },
      [](vlq::Platform& platform, vlq::forms::Host& host) {
        return vlq::runSetup(platform, host);
      });
}
