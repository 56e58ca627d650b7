#pragma once
// Where a round of vlq-pack try runs: a fresh machine that holds the package in C:\Temp\<name>\,
// on which the package's setup and the uninstaller of its entry run, read back after each run as
// a sandbox machine. The round itself (the walk, the comparison, the openings, the leftovers'
// rules and the causes of a failure) is one, whatever machine runs it.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/sandbox/SandboxShellCommands.h"

namespace vlq::sandbox {
class SandboxMachine;
}

namespace vlq::pack {

class TryMachine {
 public:
  virtual ~TryMachine() = default;

  // Runs the package's setup with the arguments as its command line (UTF-8; the single file
  // passes them on to setup.exe), by the script (none when empty: a run without a person needs
  // none); the transcript goes to transcript and, on a machine that takes them, the pictures of
  // its screenshot steps into the folder screenshots (none when empty). Returns its exit code.
  virtual int runSetup(const std::vector<std::string>& arguments,
                       const std::filesystem::path& script, const std::filesystem::path& transcript,
                       const std::filesystem::path& screenshots) = 0;
  // Runs a command of the machine's list of programs (code-page text) by the script (none when
  // empty).
  virtual int runUninstall(const sandbox::CommandLine& command, const std::filesystem::path& script,
                           const std::filesystem::path& transcript) = 0;
  // The machine as it is now, to be read.
  virtual std::unique_ptr<sandbox::SandboxMachine> read() = 0;
  // The unpacking folders that the last run of setup left, where the package is started as a
  // single file: none should outlive its run.
  virtual std::vector<std::string> unpackingLeft() const { return {}; }
  // Whether the screenshot steps of setup's script save pictures.
  virtual bool takesScreenshots() const = 0;
  // Removes what only the machine needs when it is large (a Wine prefix and its readings), once
  // the round is done: the round's folder keeps its scripts, transcripts and screenshots.
  virtual void dropMachine() {}
};

// The machines of a try's rounds.
class TryMachines {
 public:
  virtual ~TryMachines() = default;
  // A fresh machine in folder (what the folder held is removed) with a copy of the package.
  virtual std::unique_ptr<TryMachine> make(const std::filesystem::path& folder,
                                           const std::filesystem::path& package) = 0;
  // What the reading of the machines leaves out, each with the rule that says why, one a line.
  virtual std::vector<std::string> leftOut() const { return {}; }
  // Removes what the making of the machines left beside the rounds' folders, once the try is done.
  virtual void dropShared() {}
};

}  // namespace vlq::pack
