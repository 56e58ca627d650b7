// The demo install by the native setup on a small drive C (a tmpfs of its own, mounted in a mount
// namespace of the test's process, in a user namespace when the test is not root), filled up to a
// few pages from the end, for every level from a full drive to one with room for the whole
// install: the run completes with its log whole, or ends with the fatal message and exit 5; no
// file stands truncated under its final name; and the uninstaller leaves only the rules'
// leftovers.

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>

#include "Setup/wizard/SetupTestRun.h"
#include "faults/DemoRules.h"
#include "faults/NativeMachine.h"
#include "faults/Replay.h"
#include "platform/Ansi.h"
#include "platform/sandbox/MachineSettings.h"
#include "platform/sandbox/SandboxMachine.h"

namespace vlq::test {
namespace {

using sandbox::MachineSnapshot;

constexpr std::size_t kPage = 4096;

std::string readHostFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string{std::istreambuf_iterator<char>(in), {}};
}

bool writeProcFile(const char* path, const std::string& text) {
  std::ofstream file(path);
  file << text;
  return static_cast<bool>(file.flush());
}

// Mounts are made in a mount namespace of this process, so that none outlives it; a test that is
// not root first enters a user namespace in which it is. Empty when the mounts can be made, else
// why not.
std::string privateMounts() {
  static const std::string refusal = []() -> std::string {
    if (::geteuid() != 0) {
      const uid_t uid = ::geteuid();
      const gid_t gid = ::getegid();
      if (::unshare(CLONE_NEWUSER) != 0)
        return std::string("no user namespace: ") + strerror(errno);
      writeProcFile("/proc/self/setgroups", "deny");
      if (!writeProcFile("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1\n") ||
          !writeProcFile("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1\n"))
        return "the user namespace maps no user";
    }
    if (::unshare(CLONE_NEWNS) != 0) return std::string("no mount namespace: ") + strerror(errno);
    if (::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
      return std::string("mounts cannot be made private: ") + strerror(errno);
    return "";
  }();
  return refusal;
}

// A tmpfs mounted on a new folder, unmounted when it goes.
class TmpfsMount {
 public:
  TmpfsMount(std::filesystem::path folder, std::size_t size) : folder_(std::move(folder)) {
    std::filesystem::create_directory(folder_);
    const std::string options = "size=" + std::to_string(size);
    if (::mount("tmpfs", folder_.c_str(), "tmpfs", 0, options.c_str()) != 0)
      throw std::runtime_error(std::string("cannot mount a tmpfs: ") + strerror(errno));
  }
  TmpfsMount(const TmpfsMount&) = delete;
  TmpfsMount& operator=(const TmpfsMount&) = delete;
  ~TmpfsMount() { ::umount2(folder_.c_str(), MNT_DETACH); }
  const std::filesystem::path& folder() const { return folder_; }

 private:
  std::filesystem::path folder_;
};

// The bytes that the files under a folder take, each rounded up to whole pages.
std::size_t pagesUnder(const std::filesystem::path& folder) {
  std::size_t bytes = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
    if (entry.is_regular_file()) bytes += (entry.file_size() + kPage - 1) / kPage * kPage;
  return bytes;
}

// Drive C of a machine moved onto a tmpfs of its own, a little larger than what it holds, then
// filled by a file of the drive (C:\riempitivo.bin) until free bytes are left.
class SmallDriveC {
 public:
  SmallDriveC(NativeMachine& machine, std::size_t free)
      : mount_(machine.folder() / "small-c", pagesUnder(machine.drive('C')) + free + (1u << 20)) {
    std::filesystem::copy(machine.drive('C'), mount_.folder(),
                          std::filesystem::copy_options::recursive);
    const std::filesystem::path ini = machine.folder() / sandbox::SandboxMachine::kSettingsFile;
    sandbox::MachineSettings settings = sandbox::MachineSettings::read(ini);
    for (sandbox::DriveSetting& drive : settings.drives)
      if (drive.letter == 'C') drive.folder = "small-c";
    settings.write(ini);

    struct statvfs room {};
    ::statvfs(mount_.folder().c_str(), &room);
    const std::size_t available = room.f_bavail * room.f_frsize;
    std::ofstream filler(mount_.folder() / "riempitivo.bin", std::ios::binary);
    filler << std::string(available - free, 'x');
    if (!filler.flush()) throw std::runtime_error("cannot fill the small drive");
  }

 private:
  TmpfsMount mount_;
};

// A change's entry name, without its mark and its state.
std::string entryOf(const std::string& change) {
  return change.substr(2, change.find("  ") - 2);
}

TEST(FullDisk, TheDemoOnAFillingDriveCompletesWholeOrEndsFatally) {
  if (const std::string refusal = privateMounts(); !refusal.empty())
    GTEST_SKIP() << "no small drive can be mounted here (" << refusal
                 << "); the fault sweep's full-disk errors stand for it";
  const DemoRules& rules = demoRules();
  std::map<std::string, std::string> cleanInstall;
  for (const std::string& change : rules.installed) cleanInstall[entryOf(change)] = change;
  // The pages that the files of the uninterrupted install take on drive C, and one more.
  std::size_t needed = 1;
  for (const std::string& change : rules.installed)
    if (change.rfind("+ file C:", 0) == 0)
      needed += (std::stoul(change.substr(change.find("  ") + 2)) + kPage - 1) / kPage;
  int fatalRuns = 0, completedRuns = 0;
  for (std::size_t pages = 0; pages <= needed; ++pages) {
    SCOPED_TRACE("free pages: " + std::to_string(pages));
    NativeMachine machine(rules.demo.package, kPackageDir);
    const SmallDriveC drive(machine, pages * kPage);
    const MachineSnapshot before = machine.snapshot();
    const NativeMachine::Outcome setup = machine.runSetup(*rules.demo.script);
    EXPECT_EQ(wrongEnd(setup.code, setup.transcript), "");
    (setup.code == 0 ? completedRuns : fatalRuns)++;

    // Every file the run made is whole, as the uninterrupted install makes it; the log of a run
    // that completed ends with the last record, whole.
    for (const std::string& change : compareSnapshots(before, machine.snapshot())) {
      const std::string entry = entryOf(change);
      if (entry.rfind("file ", 0) != 0 || equalsNoCase(entry, "file " + rules.logPath)) continue;
      const auto clean = cleanInstall.find(entry);
      EXPECT_TRUE(clean != cleanInstall.end() && clean->second == change) << change;
    }
    if (setup.code == 0) {
      const std::string log = readHostFile(
          sandbox::SandboxMachine::open(machine.folder(), "")->hostPath(rules.logPath));
      EXPECT_TRUE(log.ends_with("\r\n" + rules.log.back() + "\r\n")) << log;
    }
    const PassedOver passed = demoPassedOver(*sandbox::SandboxMachine::open(machine.folder(), ""));
    const std::optional<NativeMachine::Outcome> uninstall =
        machine.uninstall(rules.logPath, replayAnswers(passed));
    EXPECT_TRUE(!uninstall || uninstall->code == 0 || passed.refused) << uninstall->transcript;
    EXPECT_EQ(changesBeyond(before, machine.snapshot(), rules.leftovers, passed), Lines{});
  }
  EXPECT_GT(fatalRuns, 0);      // a full drive cannot take the log
  EXPECT_GT(completedRuns, 0);  // nor stop an install that it has room for
}

}  // namespace
}  // namespace vlq::test
