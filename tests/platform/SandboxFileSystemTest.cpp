// The sandbox's file system on the host: attributes in user.DOSATTRIB and the write permission,
// Windows' refusals that the host does not make (the tests run as the superuser), copies that keep
// time and attributes, listings as FindFirstFileA gives them.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <csignal>
#include <ctime>
#include <filesystem>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "contract/ContractSupport.h"
#include "platform/SandboxTestSupport.h"
#include "platform/WinError.h"

namespace vlq::sandbox::test {
namespace {

using ::vlq::test::CaseName;
using ::vlq::test::writeLines;

// The value is built from pointer and length because getxattr adds no terminator, so a NUL inside
// the attribute would show up in a comparison. A negative length, which covers a missing attribute
// as well as one longer than 64 bytes, becomes "none".
std::string dosAttrib(const std::filesystem::path& host) {
  char text[64];
  const ssize_t length = ::getxattr(host.c_str(), "user.DOSATTRIB", text, sizeof text);
  return length < 0 ? "none" : std::string(text, static_cast<std::size_t>(length));
}

// The mode comes straight from the host, past the sandbox. The struct starts zeroed, so a path
// that cannot be examined yields mode 0.
mode_t modeOf(const std::filesystem::path& host) {
  struct stat info {};
  ::stat(host.c_str(), &info);
  return info.st_mode;
}

// Tests act through fs() on names in C:\Prova and check the outcome through host(), which gives
// the host path of the same file: host("f.txt") is driveC()/Prova/f.txt.
class SandboxFileSystem : public MachineTest {
 protected:
  void SetUp() override { fs().createFolder("C:\\Prova"); }
  std::filesystem::path host(const std::string& name) { return driveC() / "Prova" / name; }
};

TEST_F(SandboxFileSystem, AttributesAreKeptAsDosattribTextAndReadOnlyAsTheWritePermission) {
  writeLines(fs(), "C:\\Prova\\f.txt", {"x"});
  EXPECT_EQ("0x20", dosAttrib(host("f.txt")));

  // Setting replaces the whole set: 1 + 2 + 4 gives 0x7, and the archive bit 0x20 of the new file
  // is gone.
  fs().setAttributes("C:\\Prova\\f.txt", fileattr::ReadOnly | fileattr::Hidden | fileattr::System);
  EXPECT_EQ("0x7", dosAttrib(host("f.txt")));
  // The mask covers the write bits of owner, group and others; read-only must clear all three.
  EXPECT_EQ(0u, modeOf(host("f.txt")) & 0222);

  // Normal stands for "no attribute": it is stored as 0x0, not as a bit of its own, and reading a
  // file without bits gives Normal back. The owner's write permission has to return with it.
  fs().setAttributes("C:\\Prova\\f.txt", fileattr::Normal);
  EXPECT_EQ("0x0", dosAttrib(host("f.txt")));
  EXPECT_NE(0u, modeOf(host("f.txt")) & S_IWUSR);
  EXPECT_EQ(fileattr::Normal, fs().attributes("C:\\Prova\\f.txt"));

  fs().createFolder("C:\\Prova\\Cartella");
  // The directory bit is accepted but not stored, so the text is 0x2. Reading adds it again from
  // what the host entry is.
  fs().setAttributes("C:\\Prova\\Cartella", fileattr::Hidden | fileattr::Directory);
  EXPECT_EQ("0x2", dosAttrib(host("Cartella")));
  EXPECT_EQ(fileattr::Hidden | fileattr::Directory, fs().attributes("C:\\Prova\\cartella"));
}

// One file as another program of the host might leave it, and the attributes the sandbox must read
// from it. The text is a std::string so that it can carry a NUL.
struct HostAttributeCase {
  const char* name;
  std::string dosAttrib;  // empty: none set
  mode_t mode;
  uint32_t attributes;
  friend void PrintTo(const HostAttributeCase& c, std::ostream* os) { *os << c.name; }
};

// The fixture supplies the machine and WithParamInterface supplies GetParam; TEST_P needs both.
class AttributesMadeOnTheHost : public SandboxFileSystem,
                                public ::testing::WithParamInterface<HostAttributeCase> {};

TEST_P(AttributesMadeOnTheHost, AreRead) {
  const HostAttributeCase& c = GetParam();
  // Written on the host directly, since a file made through fs() would already have its attribute
  // text. The chmod that follows fixes the mode whatever the umask is.
  writeHostFile(host("host.txt"), "made on the host");
  ::chmod(host("host.txt").c_str(), c.mode);
  if (!c.dosAttrib.empty()) {
    // Data and size are passed instead of a C string, so the NUL of the Samba case reaches the
    // attribute.
    ASSERT_EQ(0, ::setxattr(host("host.txt").c_str(), "user.DOSATTRIB", c.dosAttrib.data(),
                            c.dosAttrib.size(), 0));
  }
  EXPECT_EQ(c.attributes, fs().attributes("C:\\Prova\\HOST.TXT"));
}

// Text present is taken as it stands: 0x22 is 0x20 + 0x02, archive and hidden. With no text, or
// with bytes that are not such a text, the file counts as archive, and a missing write permission
// adds read-only. 0x10 on a plain file is dropped, which leaves nothing and so Normal. The
// explicit length 5 keeps the NUL that conversion from a plain literal would cut off.
INSTANTIATE_TEST_SUITE_P(
    Files, AttributesMadeOnTheHost,
    ::testing::Values(HostAttributeCase{"NoneIsArchive", "", 0644, fileattr::Archive},
                      HostAttributeCase{"NoWritePermissionIsReadOnly", "", 0444,
                                        fileattr::ReadOnly | fileattr::Archive},
                      HostAttributeCase{"WineText", "0x6", 0644,
                                        fileattr::Hidden | fileattr::System},
                      HostAttributeCase{"SambaTextWithNul", std::string("0x22\0", 5), 0644,
                                        fileattr::Hidden | fileattr::Archive},
                      HostAttributeCase{"ZeroIsNormal", "0x0", 0644, fileattr::Normal},
                      HostAttributeCase{"DirectoryBitIsIgnored", "0x10", 0644, fileattr::Normal},
                      HostAttributeCase{"NotTextIsNone", "\x01\x02\x03", 0644, fileattr::Archive}),
    CaseName());

// The host lets the superuser write anything; the machine refuses as Windows does.
TEST_F(SandboxFileSystem, ReadOnlyFilesAreNeitherWrittenNorDeleted) {
  writeLines(fs(), "C:\\Prova\\ro.txt", {"keep"});
  writeLines(fs(), "C:\\Prova\\other.txt", {"other"});
  fs().setAttributes("C:\\Prova\\ro.txt", fileattr::ReadOnly);
  // The target is named in another case, so the refusal has to come from the file found, not from
  // the spelling.
  EXPECT_PLATFORM_ERROR(winerr::AccessDenied,
                        fs().copyFile("C:\\Prova\\other.txt", "C:\\Prova\\RO.TXT"));
  EXPECT_PLATFORM_ERROR(winerr::AccessDenied, fs().createTextFile("C:\\Prova\\ro.txt"));
  EXPECT_PLATFORM_ERROR(winerr::AccessDenied, fs().deleteFile("C:\\Prova\\ro.txt"));
  // Creating a text file would normally empty the old one; the old content shows that each refusal
  // came before the file was touched.
  EXPECT_EQ("keep\r\n", readHostFile(host("ro.txt")));

  // Read-only by the host's permission alone counts the same.
  writeHostFile(host("perm.txt"), "perm");
  ::chmod(host("perm.txt").c_str(), 0444);
  EXPECT_PLATFORM_ERROR(winerr::AccessDenied, fs().deleteFile("C:\\Prova\\perm.txt"));
  EXPECT_TRUE(std::filesystem::exists(host("perm.txt")));

  fs().createFolder("C:\\Prova\\Sola lettura");
  // Folders obey the same rule: an empty folder marked read-only is not removed, here named with a
  // trailing backslash.
  fs().setAttributes("C:\\Prova\\Sola lettura", fileattr::ReadOnly);
  EXPECT_PLATFORM_ERROR(winerr::AccessDenied, fs().removeFolder("C:\\Prova\\Sola lettura\\"));

  // Clearing the attribute is enough to make the same file deletable, so the refusal depends on
  // its present state.
  fs().setAttributes("C:\\Prova\\ro.txt", fileattr::Normal);
  fs().deleteFile("C:\\Prova\\ro.txt");
  EXPECT_FALSE(std::filesystem::exists(host("ro.txt")));
}

TEST_F(SandboxFileSystem, ACopyKeepsTheTimeOfLastChangeAndTheAttributesOfItsSource) {
  writeLines(fs(), "C:\\Prova\\src.txt", {"data"});
  // 3 February 2001, 04:05:06 local time. Years count from 1900 and months from 0, hence 101 and
  // 1; tm_isdst of -1 lets mktime find out whether summer time applied.
  std::tm local{};
  local.tm_year = 2001 - 1900;
  local.tm_mon = 1;
  local.tm_mday = 3;
  local.tm_hour = 4;
  local.tm_min = 5;
  local.tm_sec = 6;
  local.tm_isdst = -1;
  // utimensat takes the access time first and the time of last change second; both get the same
  // moment.
  const timespec times[2] = {{std::mktime(&local), 0}, {std::mktime(&local), 0}};
  ASSERT_EQ(0, ::utimensat(AT_FDCWD, host("src.txt").c_str(), times, 0));
  // Set after the time, so the comparison below also needs a change of attributes to leave the
  // time of last change alone.
  fs().setAttributes("C:\\Prova\\src.txt", fileattr::Hidden | fileattr::ReadOnly);

  fs().copyFile("C:\\Prova\\src.txt", "C:\\Prova\\copy.txt");
  EXPECT_EQ((LocalTime{2001, 2, 3, 4, 5, 6}), fs().lastWriteTime("C:\\Prova\\copy.txt"));
  // The source has hidden and read-only, 0x3; the copy gains the archive bit and has 0x23.
  EXPECT_EQ(fileattr::Hidden | fileattr::ReadOnly | fileattr::Archive,
            fs().attributes("C:\\Prova\\copy.txt"));
  EXPECT_EQ("data\r\n", readHostFile(host("copy.txt")));
}

TEST_F(SandboxFileSystem, ACopyThatFailsPartWayLeavesTheTargetAsItWas) {
  // A file-size limit of the process makes the writing fail after its first bytes, as a full disk
  // would.
  writeLines(fs(), "C:\\Prova\\big.txt", {std::string(200000, 'x')});
  writeLines(fs(), "C:\\Prova\\old.txt", {"old"});
  rlimit limit{};
  ASSERT_EQ(0, ::getrlimit(RLIMIT_FSIZE, &limit));
  // Kept to undo the limit at the end, since it holds for the whole test process and would hit
  // later tests too.
  const rlimit saved = limit;
  // Lowering just the soft limit lets the process raise it again. The source has 200000 letters
  // and a line end, so writing stops at 65536 bytes with most of it still to come.
  limit.rlim_cur = 65536;
  // Exceeding the limit raises SIGXFSZ, which ends the process by default. Ignored, it leaves the
  // write to fail with an error that the copy can report.
  const auto previous = std::signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(0, ::setrlimit(RLIMIT_FSIZE, &limit));
  // One target exists and the other does not: the first must keep its content, the second must not
  // appear.
  for (const char* target : {"old.txt", "new.txt"}) {
    const std::string path = std::string("C:\\Prova\\") + target;
    EXPECT_THROW(fs().copyFile("C:\\Prova\\big.txt", path), PlatformError);
    // As the installer copies: told what its probe found, the copy left writable.
    EXPECT_THROW(fs().copyFile("C:\\Prova\\big.txt", path,
                               {.targetExists = fs().probeRead(path), .writable = true}),
                 PlatformError);
  }
  ::setrlimit(RLIMIT_FSIZE, &saved);
  // The signal's handling comes back after the limit is lifted; in the other order a large write
  // in between could end the process.
  std::signal(SIGXFSZ, previous);

  EXPECT_EQ("old\r\n", readHostFile(host("old.txt")));
  // Nothing is left of the copy: no new file, no file beside the targets.
  std::vector<std::string> names;
  // The listing is taken through the sandbox after both targets failed twice, so a leftover of any
  // of the four attempts would appear as an extra name.
  for (const auto& entry : fs().findFiles("C:\\Prova\\*")) names.push_back(entry.name);
  EXPECT_EQ(names, (std::vector<std::string>{".", "..", "big.txt", "old.txt"}));
}

using Listing = std::vector<std::pair<std::string, uint32_t>>;

// Puts four files and a folder of mixed case into C:\Prova, so that a plain byte order would
// differ from the order expected: "Sub" would come before "b.TXT".
class Listings : public SandboxFileSystem {
 protected:
  // This override hides the base's SetUp, which has to run first because it creates the C:\Prova
  // that the files go into.
  void SetUp() override {
    SandboxFileSystem::SetUp();
    for (const char* name : {"b.TXT", "A.txt", "noext", "c.doc"})
      writeLines(fs(), std::string("C:\\Prova\\") + name, {"x"});
    fs().createFolder("C:\\Prova\\Sub");
    // Hiding the root makes ".." in C:\Prova differ from ".", which shows that each dot entry has
    // the attributes of the folder it stands for.
    fs().setAttributes("C:\\", fileattr::Hidden);
  }
  // Reduces each entry to name and attributes and keeps the order, so that one comparison checks
  // all three.
  Listing find(const std::string& pattern) {
    Listing listing;
    for (const auto& entry : fs().findFiles(pattern))
      listing.emplace_back(entry.name, entry.attributes);
    return listing;
  }
};

TEST_F(Listings, DotsComeFirstThenTheNamesInOrderWithoutRegardToCase) {
  constexpr uint32_t kA = fileattr::Archive;
  EXPECT_EQ((Listing{{".", fileattr::Directory},
                     {"..", fileattr::Directory | fileattr::Hidden},
                     {"A.txt", kA},
                     {"b.TXT", kA},
                     {"c.doc", kA},
                     {"noext", kA},
                     {"Sub", fileattr::Directory}}),
            find("C:\\Prova\\*.*"));
  EXPECT_EQ(find("C:\\Prova\\*.*"), find("C:\\Prova\\*"));
  EXPECT_EQ(find("C:\\Prova\\*.*"), find("C:\\Prova\\*."));  // the last dot is dropped
  // "?" stands for one character: "A.txt" and "b.TXT" fit, "c.doc" fails on the extension.
  EXPECT_EQ((Listing{{"A.txt", kA}, {"b.TXT", kA}}), find("c:\\prova\\?.TXT"));
  EXPECT_EQ((Listing{{"noext", kA}}), find("C:\\Prova\\NOEXT"));
  // Without a wildcard the last part is looked up as a name, so a folder is listed itself and not
  // its content.
  EXPECT_EQ((Listing{{"Prova", fileattr::Directory}}), find("C:\\prova"));
  EXPECT_EQ((Listing{{".", fileattr::Directory}, {"..", fileattr::Directory | fileattr::Hidden}}),
            find("C:\\Prova\\.*"));
  // The dot entries go through the pattern like other names: one "?" fits ".", and two fit "..".
  EXPECT_EQ((Listing{{".", fileattr::Directory}}), find("C:\\Prova\\?"));
  EXPECT_EQ((Listing{{"..", fileattr::Directory | fileattr::Hidden}}), find("C:\\Prova\\??"));
  // The ".*" also fits a name with no extension, whereas the "?" after "noext" below needs one
  // more character and finds nothing.
  EXPECT_EQ((Listing{{"noext", kA}}), find("C:\\Prova\\noext.*"));
  EXPECT_EQ((Listing{{"c.doc", kA}}), find("C:\\Prova\\*c"));
  EXPECT_EQ(Listing{}, find("C:\\Prova\\noext?"));
  // An empty last part matches nothing; the result is an empty list, not an error.
  EXPECT_EQ(Listing{}, find("C:\\Prova\\"));
}

TEST_F(Listings, ADrivesRootListsNoDots) {
  const Listing root = find("C:\\*.*");
  // An assertion that stops the test, because front() on an empty list is undefined.
  ASSERT_FALSE(root.empty());
  EXPECT_NE(".", root.front().first);
  EXPECT_EQ(root.end(), std::find_if(root.begin(), root.end(),
                                     [](const auto& entry) { return entry.first == ".."; }));
}

TEST_F(Listings, APatternInAFileOrOnADriveNotReadyFails) {
  // The part before the pattern decides the error: a file in a folder's place, a folder that does
  // not exist, or a drive with nothing in it.
  EXPECT_PLATFORM_ERROR(winerr::InvalidName, fs().findFiles("C:\\Prova\\A.txt\\*"));
  EXPECT_PLATFORM_ERROR(winerr::PathNotFound, fs().findFiles("C:\\Prova\\Manca\\*"));
  EXPECT_PLATFORM_ERROR(winerr::NotReady, fs().findFiles("A:\\*.*"));
}

// The error numbers where a file is named as a folder and the other way round, as Wine gives them.
TEST_F(SandboxFileSystem, AFileNamedAsAFolderAndAFolderNamedAsAFile) {
  writeLines(fs(), "C:\\Prova\\f.txt", {"x"});
  // The trailing backslash changes the error for the same file: 267 without it, InvalidName with
  // it. Asking for attributes with the backslash gives PathNotFound instead, so callers cannot
  // expect one number for all operations.
  EXPECT_PLATFORM_ERROR(267, fs().removeFolder("C:\\Prova\\f.txt"));
  EXPECT_PLATFORM_ERROR(winerr::InvalidName, fs().removeFolder("C:\\Prova\\f.txt\\"));
  EXPECT_PLATFORM_ERROR(winerr::InvalidName, fs().deleteFile("C:\\Prova\\f.txt\\"));
  EXPECT_PLATFORM_ERROR(winerr::InvalidName, fs().probeRead("C:\\Prova\\f.txt\\"));
  EXPECT_PLATFORM_ERROR(winerr::InvalidName, fs().createTextFile("C:\\Prova\\nuovo.txt\\"));
  EXPECT_PLATFORM_ERROR(winerr::PathNotFound, fs().attributes("C:\\Prova\\f.txt\\"));
  EXPECT_PLATFORM_ERROR(winerr::PathNotFound, fs().createFolder("C:\\Prova\\f.txt\\sub"));
  EXPECT_PLATFORM_ERROR(winerr::AccessDenied, fs().readFile("C:\\Prova"));
  // A drive's root counts as an existing folder, and one that still has content.
  EXPECT_PLATFORM_ERROR(winerr::AlreadyExists, fs().createFolder("C:\\"));
  EXPECT_PLATFORM_ERROR(winerr::DirNotEmpty, fs().removeFolder("C:\\"));
  // A folder has length 0 here; asking for it is no error, unlike reading it.
  EXPECT_EQ(0u, fs().fileLength("C:\\Prova"));
}

TEST_F(SandboxFileSystem, EachLineIsInTheHostFileWhenWriteLineReturns) {
  // The writer stays open through both checks, so the text cannot have come from a flush on
  // closing.
  const auto writer = fs().createTextFile("C:\\Prova\\log.txt");
  writer->writeLine("uno");
  EXPECT_EQ("uno\r\n", readHostFile(host("log.txt")));
  writer->writeLine("due");
  EXPECT_EQ("uno\r\ndue\r\n", readHostFile(host("log.txt")));
}

// Another program of the machine in a child process: it opens the machine as the program at
// programPath, keeps the writer that open gives it (if any) and runs until it is killed.
class OtherProgram {
 public:
  using Open = std::function<std::unique_ptr<TextFileWriter>(FileSystem&)>;

  // Returns once the child has opened the machine and holds its writer, or has failed. The pipe
  // carries that answer: one byte means ready, end of file means the child ended first.
  OtherProgram(const std::filesystem::path& machineFolder, const std::string& programPath,
               const Open& open = nullptr) {
    int ready[2];
    if (::pipe(ready) != 0) throw std::runtime_error("no pipe");
    pid_ = ::fork();
    // The child does not leave this block: it waits for signals or ends by _exit, which skips the
    // exit handlers and destructors copied from the test process. Otherwise it would go on running
    // the parent's tests.
    if (pid_ == 0) {
      ::close(ready[0]);
      std::unique_ptr<SandboxMachine> machine;
      // Declared outside the try block so that machine and writer stay alive while the child waits
      // below.
      std::unique_ptr<TextFileWriter> held;
      try {
        machine = SandboxMachine::open(machineFolder, programPath);
        if (open) held = open(machine->platform().fileSystem);
      } catch (...) {
        ::_exit(2);
      }
      if (::write(ready[1], "r", 1) != 1) ::_exit(3);
      for (;;) ::pause();
    }
    ::close(ready[1]);
    char answer = 0;
    // The parent has closed its own write end by now. If it had not, a child that failed would
    // leave this read waiting for ever.
    started_ = ::read(ready[0], &answer, 1) == 1;
    ::close(ready[0]);
  }
  // A copy would hold the same process id, and both would try to kill and reap it.
  OtherProgram(const OtherProgram&) = delete;
  OtherProgram& operator=(const OtherProgram&) = delete;
  ~OtherProgram() { kill(); }

  bool started() const { return started_; }
  // Ends the program as a kill does, without its closing anything itself.
  void kill() {
    // Covers a failed fork and a second call. The test matters, as kill with -1 would signal every
    // process this one may signal. Waiting after the signal makes sure the child is gone, its
    // files closed, when this returns.
    if (pid_ <= 0) return;
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
    // Marks the child as ended, so the destructor does nothing after an explicit kill().
    pid_ = -1;
  }

 private:
  pid_t pid_ = -1;
  bool started_ = false;
};

TEST_F(SandboxFileSystem, AFileThatAnotherProgramWritesIsInUseUntilThatProgramIsGone) {
  writeLines(fs(), "C:\\Prova\\src.txt", {"src"});
  // Runs in the child. The returned writer is kept there, so the file stays open for writing after
  // its first line.
  OtherProgram other(machineFolder(), "C:\\Altro\\altro.exe", [](FileSystem& fs) {
    auto writer = fs.createTextFile("C:\\Prova\\held.log");
    writer->writeLine("held");
    return writer;
  });
  ASSERT_TRUE(other.started());
  EXPECT_PLATFORM_ERROR(winerr::SharingViolation, fs().deleteFile("C:\\Prova\\held.log"));
  EXPECT_PLATFORM_ERROR(winerr::SharingViolation,
                        fs().copyFile("C:\\Prova\\src.txt", "C:\\Prova\\HELD.LOG"));
  EXPECT_PLATFORM_ERROR(winerr::SharingViolation, fs().createTextFile("C:\\Prova\\held.log"));
  // Reading is still allowed while the other program writes; just writing, replacing and deleting
  // are refused.
  EXPECT_EQ("held\r\n", fs().readFile("C:\\Prova\\held.log"));

  // A killed program closes nothing itself: its files are free all the same.
  other.kill();
  fs().copyFile("C:\\Prova\\src.txt", "C:\\Prova\\held.log");
  fs().deleteFile("C:\\Prova\\held.log");
  EXPECT_FALSE(std::filesystem::exists(host("held.log")));
}

// Windows neither writes over nor deletes a program's image while it runs, whichever program asks.
TEST_F(SandboxFileSystem, ARunningProgramsImageIsNeitherReplacedNorDeleted) {
  fs().createFolder("C:\\Pacchetto");
  writeLines(fs(), "C:\\Pacchetto\\setup.exe", {"image"});
  writeLines(fs(), "C:\\Prova\\setup.exe", {"package file"});
  // Used twice: while other programs run from the image, and when this machine's own program does.
  // Replacing and creating give a sharing violation, deleting gives access denied, and reading
  // works throughout.
  const auto refused = [this] {
    EXPECT_PLATFORM_ERROR(winerr::SharingViolation,
                          fs().copyFile("C:\\Prova\\setup.exe", "C:\\Pacchetto\\setup.exe"));
    EXPECT_PLATFORM_ERROR(winerr::SharingViolation,
                          fs().createTextFile("C:\\Pacchetto\\SETUP.EXE"));
    EXPECT_PLATFORM_ERROR(winerr::AccessDenied, fs().deleteFile("C:\\Pacchetto\\setup.exe"));
    EXPECT_EQ("image\r\n", fs().readFile("C:\\Pacchetto\\setup.exe"));
  };
  {
    // Both children end with this block, so the later refusals cannot come from them.
    OtherProgram other(machineFolder(), "C:\\Pacchetto\\setup.exe");
    ASSERT_TRUE(other.started());
    // Another copy of the same program runs from it as well.
    OtherProgram second(machineFolder(), "C:\\Pacchetto\\setup.exe");
    ASSERT_TRUE(second.started());
    refused();
  }
  // A file being written does not run.
  {
    const auto writer = fs().createTextFile("C:\\Prova\\nuovo.exe");
    const OtherProgram other(machineFolder(), "C:\\Prova\\nuovo.exe");
    // Opening the machine throws in the child, which then exits without sending its byte; that is
    // how started() becomes false.
    EXPECT_FALSE(other.started());
  }
  // This program now runs from it: its own image is no more writable to it.
  reopen();
  refused();
  // The image is held through the program path: once the path points elsewhere, the same copy
  // succeeds.
  machine_->setProgramPath("C:\\Altro\\altro.exe");
  fs().copyFile("C:\\Prova\\setup.exe", "C:\\Pacchetto\\setup.exe");
  EXPECT_EQ("package file\r\n", readHostFile(driveC() / "Pacchetto" / "setup.exe"));
}

}  // namespace
}  // namespace vlq::sandbox::test
