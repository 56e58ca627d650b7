// Copies that no log names, cut part-way by the system: the native setup runs in a process of its
// own under a file-size limit (RLIMIT_FSIZE), so the first write past the limit, in the copy of a
// large file, ends it with SIGXFSZ. Under the final name lies the earlier file, whole, or none;
// then the uninstall, started as a user starts it, leaves only what the rules leave.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "Setup/install/InstallTestRun.h"
#include "Setup/install/Leftovers.h"
#include "faults/NativeMachine.h"
#include "faults/Replay.h"
#include "platform/SharedNames.h"
#include "platform/sandbox/SandboxMachine.h"

namespace vlq::test {
namespace {

using Lines = std::vector<std::string>;
using sandbox::MachineSnapshot;

// The file-size limit, and the length of the copies it cuts; every other file of the machine
// (the registry, the log, the transcript) stays well below it.
constexpr rlim_t kLimit = 1 << 20;
constexpr std::size_t kLargeBytes = 4 << 20;

// Lowers the soft file-size limit of this process, so that a program it starts meanwhile inherits
// it with SIGXFSZ at its default (the end of the process) and no core file; restored when done.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    ::getrlimit(RLIMIT_FSIZE, &size_);
    ::getrlimit(RLIMIT_CORE, &core_);
    const rlimit lowered{bytes, size_.rlim_max}, noCore{0, core_.rlim_max};
    ::setrlimit(RLIMIT_FSIZE, &lowered);
    ::setrlimit(RLIMIT_CORE, &noCore);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &size_);
    ::setrlimit(RLIMIT_CORE, &core_);
  }

 private:
  rlimit size_{}, core_{};
};

std::map<std::string, std::string> packageFiles(const InstallPackage& package) {
  std::map<std::string, std::string> files = package.files;
  files["setup.in1"] = package.settings.file();
  return files;
}

void writeHostFile(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

std::optional<std::string> hostFileBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  return std::string{std::istreambuf_iterator<char>(in), {}};
}

const std::string kLog = std::string(kProgramFolder) + kUninstallLogFileName;

TEST(TornCopy, ACutCopyLeavesTheEarlierFileOrNoneAndTheUninstallOnlyTheRulesLeftovers) {
  const std::string zapura = "C:\\WINDOWS\\" + std::string(kUninstallerFileName);
  const struct {
    std::string name;
    std::string destination;  // of a large file of the package; empty: only Un.e is large
    std::string target;       // the copy that the limit cuts
    std::optional<std::string> earlier;
    std::string answers;  // for the overwrite dialog of an earlier file
  } cases[] = {
      {"Zapura.exe, none before", "", zapura, std::nullopt, ""},
      {"Zapura.exe over an earlier one", "", zapura, "MZ earlier uninstaller", ""},
      {"a file of w\\, none before", "w\\", "C:\\WINDOWS\\vlqdemo.ini", std::nullopt, ""},
      {"a file of s\\ over an earlier one", "s\\", "C:\\WINDOWS\\SYSTEM\\vlqdemo.ini",
       "earlier settings", "click Command1(0)\nanswer No\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    InstallPackage package;
    package.files["Un.e"] = "MZ" + std::string(kLargeBytes, 'u');
    package.addFile(0, "ed.exe", "p\\", 6, "E");
    package.addFile(1, "esempio.txt", "p\\Esempi\\", 6, "X");
    if (!c.destination.empty())
      package.addFile(2, "vlqdemo.ini", c.destination, 6, std::string(kLargeBytes, 'i'));
    package.settings.FileCount = c.destination.empty() ? "2" : "3";

    NativeMachine machine(packageFiles(package), kPackageDir);
    const auto hostPath = [&](const std::string& path) {
      return sandbox::SandboxMachine::open(machine.folder(), "")->hostPath(path);
    };
    if (c.earlier) writeHostFile(hostPath(c.target), *c.earlier);
    const MachineSnapshot before = machine.snapshot();

    NativeMachine::Outcome setup;
    {
      const FileSizeLimit limit(kLimit);
      setup = machine.runSetup(walkToInstall(package.settings) + c.answers + "answer OK\n");
    }
    ASSERT_EQ(setup.code, 128 + SIGXFSZ) << setup.transcript;
    // The copy was cut part-way: its first megabyte lies beside the target, under the name of
    // such copies, and the target is as it was.
    const std::string folder = c.target.substr(0, c.target.rfind('\\') + 1);
    std::error_code noFile;
    EXPECT_EQ(std::filesystem::file_size(hostPath(folder + kReplacementCopyName), noFile), kLimit);
    EXPECT_EQ(hostFileBytes(hostPath(c.target)), c.earlier);
    EXPECT_EQ(hostFileBytes(hostPath(std::string(kProgramFolder) + "Esempi\\esempio.txt")), "X");

    const PassedOver passed =
        passedOver(*sandbox::SandboxMachine::open(machine.folder(), ""), kLog);
    const std::optional<NativeMachine::Outcome> uninstall =
        machine.uninstall(kLog, replayAnswers(passed));
    ASSERT_TRUE(uninstall);
    EXPECT_EQ(uninstall->code, 0) << uninstall->transcript;
    EXPECT_EQ(hostFileBytes(hostPath(c.target)), c.earlier);
    EXPECT_FALSE(std::filesystem::exists(hostPath(kProgramFolder)));
    // Nothing beyond the rules' leftovers, and no object the replay passed over.
    EXPECT_EQ(beyondLeftovers(changesBeyond(before, machine.snapshot(), {}, passed), {}), Lines{});
    EXPECT_EQ(passed.names, Lines{});
  }
}

}  // namespace
}  // namespace vlq::test
