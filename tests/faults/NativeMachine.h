#pragma once
// A sandbox machine in a host folder of its own, driven by the native programs in processes of
// their own: setup copied into the package's folder and run there (and perhaps killed), then
// zapura started as a user would start it (Replay.h). Removed with everything in it at the end.

#include <chrono>
#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "platform/sandbox/MachineSnapshot.h"
#include "support/HostFiles.h"

namespace vlq::test {

class NativeMachine {
 public:
  // A fresh machine, with the package (files by name) in packageDir and the native setup beside
  // it.
  NativeMachine(const std::map<std::string, std::string>& package, const std::string& packageDir);
  NativeMachine(const NativeMachine&) = delete;
  NativeMachine& operator=(const NativeMachine&) = delete;

  const std::filesystem::path& folder() const { return folder_.path(); }
  // The host folder of a drive of the machine.
  std::filesystem::path drive(char letter) const;
  sandbox::MachineSnapshot snapshot() const;

  // The process's exit code, or 128 + the signal that ended it.
  struct Outcome {
    int code = 0;
    bool killed = false;  // SIGKILL came before the program ended
    std::string transcript;
  };
  // Runs setup with the script; with killAfter, sends it SIGKILL after that long.
  Outcome runSetup(const std::string& script,
                   std::optional<std::chrono::microseconds> killAfter = std::nullopt);
  // Runs zapura on what the list of programs or the log at logPath offers, with the script
  // answers; nullopt when there is nothing to replay.
  std::optional<Outcome> uninstall(const std::string& logPath, const std::string& answers);

 private:
  Outcome run(const std::filesystem::path& program, const std::string& arguments,
              const std::string& script, std::optional<std::chrono::microseconds> killAfter);

  TemporaryFolder folder_;
  std::string setup_;  // the Windows path of the native setup
};

}  // namespace vlq::test
