// The demo install with a real-size uninstaller by the native setup on a small drive C (a tmpfs of
// its own, mounted in a mount namespace of the test's process, in a user namespace when the test
// is not root) that fills up: filled to a few pages from the end, for levels from a full drive to
// one with room for the whole install, and with a few inodes left, for every count from none to
// what the install takes. Each run ends truthfully: completed with its log whole and nothing
// missing, incomplete (exit 7) naming what is missing, or fatal (exit 5); no file stands
// truncated under its final name, Zapura.exe neither, and no entry names a missing uninstaller.
// The uninstall through the entry (or the log) leaves only the rules' leftovers, once more after
// the drive has room again when it could not remove everything.

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <set>

#include "Setup/wizard/SetupTestRun.h"
#include "faults/DemoRules.h"
#include "faults/NativeMachine.h"
#include "faults/Replay.h"
#include "platform/Ansi.h"
#include "platform/ExitCodes.h"
#include "platform/SharedNames.h"
#include "platform/sandbox/MachineSettings.h"
#include "platform/sandbox/SandboxMachine.h"
#include "support/HostFiles.h"

namespace vlq::test {
namespace {

using sandbox::MachineSnapshot;

constexpr std::size_t kPage = 4096;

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
  // Leaves free inodes for new files and folders: false when the tmpfs cannot count them.
  bool limitInodes(std::size_t free) const {
    struct statvfs room {};
    ::statvfs(folder_.c_str(), &room);
    const std::string options = "nr_inodes=" + std::to_string(room.f_files - room.f_ffree + free);
    return ::mount("tmpfs", folder_.c_str(), "tmpfs", MS_REMOUNT, options.c_str()) == 0;
  }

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

const char* const kFiller = "C:\\riempitivo.bin";

// Drive C of a machine moved onto a tmpfs of its own, a little larger than what it holds, then
// filled by a file of the drive (kFiller) until free bytes are left; or, with free inodes given,
// with room for every byte but that many more files and folders.
class SmallDriveC {
 public:
  SmallDriveC(NativeMachine& machine, std::size_t free, std::optional<std::size_t> freeInodes)
      : mount_(machine.folder() / "small-c",
               pagesUnder(machine.drive('C')) + free + (freeInodes ? 64u << 20 : 1u << 20)) {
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
    filler << std::string(freeInodes ? 0 : available - free, 'x');
    if (!filler.flush()) throw std::runtime_error("cannot fill the small drive");
    filler.close();
    limited_ = freeInodes && mount_.limitInodes(*freeInodes);
  }
  bool inodesLimited() const { return limited_; }
  // Room again: the filler goes, and inodes are no longer short.
  void makeRoom() const {
    std::filesystem::remove(mount_.folder() / "riempitivo.bin");
    if (limited_) mount_.limitInodes(1u << 16);
  }

 private:
  TmpfsMount mount_;
  bool limited_ = false;
};

// A change's entry name, without its mark and its state.
std::string entryOf(const std::string& change) {
  return change.substr(2, change.find("  ") - 2);
}

// How the runs on one drive ended.
struct Ends {
  int completed = 0, incomplete = 0, fatal = 0;
  int withoutUninstaller = 0;  // incomplete, Zapura.exe missing
};

std::ostream& operator<<(std::ostream& out, const Ends& ends) {
  return out << ends.completed << " completed, " << ends.incomplete << " incomplete ("
             << ends.withoutUninstaller << " without Zapura.exe), " << ends.fatal << " fatal\n";
}

// One run on a drive with free pages or free inodes left, and its uninstall; the failures are the
// test's.
void runOnSmallDrive(std::size_t freePages, std::optional<std::size_t> freeInodes, Ends& ends) {
  const DemoRules& rules = largeUninstallerRules();
  std::map<std::string, std::string> cleanInstall;
  for (const std::string& change : rules.installed) cleanInstall[entryOf(change)] = change;
  NativeMachine machine(rules.demo.package, kPackageDir);
  const SmallDriveC drive(machine, freePages * kPage, freeInodes);
  if (freeInodes && !drive.inodesLimited()) GTEST_SKIP() << "this tmpfs counts no inodes";
  const MachineSnapshot before = machine.snapshot();
  const NativeMachine::Outcome setup = machine.runSetup(*rules.demo.script);
  const MachineSnapshot installed = machine.snapshot();
  const Lines missing = missingAfter(rules.installed, before, installed);
  EXPECT_EQ(wrongEnd(setup.code, setup.transcript, missing), "");
  const std::string uninstaller = "C:\\WINDOWS\\" + std::string(kUninstallerFileName);
  const bool lacksUninstaller = std::any_of(missing.begin(), missing.end(), [&](auto& change) {
    return equalsNoCase(entryOf(change), "file " + uninstaller);
  });
  if (setup.code == exitcode::Done) ++ends.completed;
  if (setup.code == exitcode::MachineFailure) ++ends.fatal;
  if (setup.code == exitcode::DoneWithFailures) {
    ++ends.incomplete;
    if (lacksUninstaller) ++ends.withoutUninstaller;
  }

  // Every file the run made is whole, as the uninterrupted install makes it (Zapura.exe too); the
  // log of a run that completed ends with the last record, whole.
  for (const std::string& change : compareSnapshots(before, installed)) {
    const std::string entry = entryOf(change);
    if (entry.rfind("file ", 0) != 0 || equalsNoCase(entry, "file " + rules.logPath)) continue;
    const auto clean = cleanInstall.find(entry);
    EXPECT_TRUE(clean != cleanInstall.end() && clean->second == change) << change;
  }
  const auto read = sandbox::SandboxMachine::open(machine.folder(), "");
  EXPECT_EQ(uninstallerProblems(*read, rules.demo.package.at("Un.e")), "");
  if (setup.code == exitcode::Done) {
    const std::string log = readHostFile(read->hostPath(rules.logPath));
    EXPECT_TRUE(log.ends_with("\r\n" + rules.log.back() + "\r\n")) << log;
  }

  // The uninstall as a user starts it; when it could not remove everything, once more after the
  // drive has room again.
  const PassedOver passed = demoPassedOver(*read, rules);
  Lines allowed = rules.leftovers;
  std::optional<NativeMachine::Outcome> uninstall =
      machine.uninstall(rules.logPath, replayAnswers(passed));
  if (uninstall && uninstall->code == exitcode::DoneWithFailures) {
    drive.makeRoom();
    for (const std::string& change : compareSnapshots(before, machine.snapshot()))
      if (equalsNoCase(entryOf(change), "file " + std::string(kFiller))) allowed.push_back(change);
    uninstall = machine.uninstall(rules.logPath, replayAnswers(passed));
  }
  EXPECT_TRUE(!uninstall || uninstall->code == 0 || passed.refused) << uninstall->transcript;
  EXPECT_EQ(changesBeyond(before, machine.snapshot(), allowed, passed), Lines{});
}

// The levels of free pages tried: every one up to a dozen and more, near the uninstaller's copy and
// near the end, and evenly between, up to room for the whole install.
std::vector<std::size_t> freeLevels(std::size_t needed, std::size_t uninstallerPages) {
  std::set<std::size_t> levels;
  const auto around = [&](std::size_t centre, std::size_t width) {
    for (std::size_t level = centre > width ? centre - width : 0; level <= centre + width; ++level)
      if (level <= needed) levels.insert(level);
  };
  around(0, 16);
  around(needed - uninstallerPages, 6);
  around(needed, 16);
  for (std::size_t level = 0; level <= needed; level += needed / 24 + 1) levels.insert(level);
  return {levels.begin(), levels.end()};
}

TEST(FullDisk, TheDemoOnAFillingDriveEndsTruthfullyAndUninstallsWhole) {
  if (const std::string refusal = privateMounts(); !refusal.empty())
    GTEST_SKIP() << "no small drive can be mounted here (" << refusal
                 << "); the fault sweep's full-disk errors stand for it";
  const DemoRules& rules = largeUninstallerRules();
  // The pages that the files of the uninterrupted install take on drive C, and one more.
  std::size_t needed = 1;
  for (const std::string& change : rules.installed)
    if (change.rfind("+ file C:", 0) == 0)
      needed += (std::stoul(change.substr(change.find("  ") + 2)) + kPage - 1) / kPage;
  const std::size_t uninstallerPages = (rules.demo.package.at("Un.e").size() + kPage - 1) / kPage;
  Ends ends;
  for (const std::size_t pages : freeLevels(needed, uninstallerPages)) {
    SCOPED_TRACE("free pages: " + std::to_string(pages));
    runOnSmallDrive(pages, std::nullopt, ends);
  }
  std::cout << ends;
  EXPECT_GT(ends.fatal, 0);               // a full drive cannot take the log
  EXPECT_GT(ends.withoutUninstaller, 0);  // one without room for Zapura.exe takes the rest
  EXPECT_GT(ends.completed, 0);           // nor stop an install that it has room for
}

TEST(FullDisk, TheDemoOnADriveWithFewInodesEndsTruthfullyAndUninstallsWhole) {
  if (const std::string refusal = privateMounts(); !refusal.empty())
    GTEST_SKIP() << "no small drive can be mounted here (" << refusal << ")";
  const DemoRules& rules = largeUninstallerRules();
  // The files and folders that the uninterrupted install makes on drive C, and two more.
  std::size_t needed = 2;
  for (const std::string& change : rules.installed)
    if (change.rfind("+ file C:", 0) == 0 || change.rfind("+ folder C:", 0) == 0) ++needed;
  Ends ends;
  for (std::size_t inodes = 0; inodes <= needed; ++inodes) {
    SCOPED_TRACE("free inodes: " + std::to_string(inodes));
    runOnSmallDrive(0, inodes, ends);
    if (testing::Test::IsSkipped()) return;
  }
  std::cout << ends;
  EXPECT_GT(ends.fatal, 0);
  EXPECT_GT(ends.incomplete, 0);
  EXPECT_GT(ends.completed, 0);
}

}  // namespace
}  // namespace vlq::test
