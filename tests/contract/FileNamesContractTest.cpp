// The names and paths that the ANSI file functions read otherwise than as a file of a folder: paths
// longer than MAX_PATH, device names in any folder, a dot that ends a folder's name; and the
// running program's image, which is in use.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "contract/ContractSupport.h"
#include "platform/Ansi.h"
#include "platform/FileSystem.h"
#include "platform/WinError.h"
#include "support/TestMachine.h"

namespace vlq::test {
namespace {

// ERROR_FILENAME_EXCED_RANGE: a path longer than the ANSI functions take.
constexpr uint32_t kFilenameTooLong = 206;

class FileNamesContract : public ::testing::Test {
 protected:
  void SetUp() override { writeLines(fs_, dir_ + "plain.txt", {"plain"}); }

  // A path of the scratch folder that is length characters long in all.
  std::string pathOfLength(std::size_t length) const {
    return dir_ + std::string(length - dir_.size(), 'n');
  }
  // The names in the scratch folder, dots left out, in order without regard to case (Wine lists
  // in the host's order).
  std::vector<std::string> names() {
    std::vector<std::string> found;
    for (const FolderEntry& entry : fs_.findFiles(dir_ + "*"))
      if (entry.name != "." && entry.name != "..") found.push_back(entry.name);
    std::sort(found.begin(), found.end(), [](const std::string& a, const std::string& b) {
      return std::lexicographical_compare(
          a.begin(), a.end(), b.begin(), b.end(),
          [](char x, char y) { return lowerAnsi(x) < lowerAnsi(y); });
    });
    return found;
  }

  std::unique_ptr<TestMachine> machine_ = newTestMachine();
  FileSystem& fs_ = machine_->platform().fileSystem;
  const std::string dir_ = machine_->scratchFolder();
};

// MAX_PATH (260) holds the terminating NUL: 259 characters are the longest path.
TEST_F(FileNamesContract, AFilePathOfMaxPathLessOneCharactersWorks) {
  const std::string file = pathOfLength(259);
  writeLines(fs_, file, {"long"});
  EXPECT_EQ("long\r\n", fs_.readFile(file));
  fs_.copyFile(dir_ + "plain.txt", file);
  EXPECT_EQ(fileattr::Archive, fs_.attributes(file) & (kReadBits | fileattr::Archive));
  fs_.deleteFile(file);
  EXPECT_EQ(std::vector<std::string>{"plain.txt"}, names());
}

// CreateDirectoryA leaves room for an 8.3 name: 247 characters are the longest folder that both
// Windows and Wine make (Wine makes longer ones too, up to 260).
TEST_F(FileNamesContract, AFolderPathOf247CharactersIsMade) {
  const std::string folder = pathOfLength(247);
  fs_.createFolder(folder);
  EXPECT_EQ(fileattr::Directory, fs_.attributes(folder) & kReadBits);
  fs_.removeFolder(folder);
  EXPECT_EQ(std::vector<std::string>{"plain.txt"}, names());
}

struct LongPathCase {
  const char* name;
  std::function<void(FileSystem&, const std::string& path)> operation;
  friend void PrintTo(const LongPathCase& c, std::ostream* os) { *os << c.name; }
};

class LongPath : public FileNamesContract, public ::testing::WithParamInterface<LongPathCase> {};

TEST_P(LongPath, IsRefusedAsTooLong) {
  EXPECT_PLATFORM_ERROR(kFilenameTooLong, GetParam().operation(fs_, pathOfLength(300)));
  EXPECT_EQ(std::vector<std::string>{"plain.txt"}, names());
}

using FS = FileSystem;
using P = const std::string&;

INSTANTIATE_TEST_SUITE_P(
    Operations, LongPath,
    ::testing::Values(LongPathCase{"CreateFolder", [](FS& fs, P p) { fs.createFolder(p); }},
                      LongPathCase{"RemoveFolder", [](FS& fs, P p) { fs.removeFolder(p); }},
                      LongPathCase{"CreateTextFile", [](FS& fs, P p) { fs.createTextFile(p); }},
                      LongPathCase{"DeleteFile", [](FS& fs, P p) { fs.deleteFile(p); }},
                      LongPathCase{"ReadFile", [](FS& fs, P p) { fs.readFile(p); }},
                      LongPathCase{"Attributes", [](FS& fs, P p) { fs.attributes(p); }},
                      LongPathCase{"SetAttributes",
                                   [](FS& fs, P p) { fs.setAttributes(p, fileattr::Hidden); }},
                      LongPathCase{"FindFiles", [](FS& fs, P p) { fs.findFiles(p + "*"); }}),
    CaseName());

// A copy onto a path that is too long fails and makes nothing (the error differs: Wine's CopyFileA
// takes longer paths than its other functions).
TEST_F(FileNamesContract, ACopyToAPathTooLongMakesNothing) {
  EXPECT_NE("none", thrownCode([&] { fs_.copyFile(dir_ + "plain.txt", pathOfLength(300)); }));
  EXPECT_EQ(std::vector<std::string>{"plain.txt"}, names());
}

struct DeviceCase {
  const char* name;
  const char* file;
  friend void PrintTo(const DeviceCase& c, std::ostream* os) { *os << c.name; }
};

class DeviceName : public FileNamesContract, public ::testing::WithParamInterface<DeviceCase> {};

// A device name, with or without an extension, names the device in whatever folder it stands:
// writing or making a folder there leaves no entry of that name, a copy (written beside its
// target, then renamed onto it) fails, and the device is there with the archive attribute alone.
TEST_P(DeviceName, NamesADeviceNotAFileOfTheFolder) {
  const std::string path = dir_ + GetParam().file;
  thrownCode([&] { writeLines(fs_, path, {"text"}); });
  thrownCode([&] { fs_.createFolder(path); });
  EXPECT_NE("none", thrownCode([&] { fs_.copyFile(dir_ + "plain.txt", path); }));
  EXPECT_EQ(std::vector<std::string>{"plain.txt"}, names());
  EXPECT_EQ(fileattr::Archive, fs_.attributes(path));
}

// AUX and COM1 lead to the host's serial port under Wine: they are not written here.
INSTANTIATE_TEST_SUITE_P(
    Names, DeviceName,
    ::testing::Values(DeviceCase{"Con", "CON"}, DeviceCase{"ConWithExtension", "con.txt"},
                      DeviceCase{"ConBlankBeforeExtension", "Con .log"}, DeviceCase{"Prn", "prn"},
                      DeviceCase{"Lpt1", "LPT1"}, DeviceCase{"Lpt9WithExtension", "lpt9.x"},
                      DeviceCase{"Com9WithExtension", "com9.dat"}, DeviceCase{"Nul", "NUL"},
                      DeviceCase{"NulWithExtension", "nul.log"}),
    CaseName());

TEST_F(FileNamesContract, AuxWithAnExtensionIsNoFolderOfItsOwn) {
  EXPECT_NE("none", thrownCode([&] { fs_.createFolder(dir_ + "aux.txt"); }));
  EXPECT_EQ(fileattr::Archive, fs_.attributes(dir_ + "aux.txt"));
  EXPECT_EQ(std::vector<std::string>{"plain.txt"}, names());
}

// NUL takes what is written and reads as empty.
TEST_F(FileNamesContract, TheNullDeviceTakesLinesAndReadsAsEmpty) {
  writeLines(fs_, dir_ + "nul.txt", {"gone"});
  EXPECT_TRUE(fs_.probeRead(dir_ + "NUL"));
  EXPECT_EQ("", fs_.readFile(dir_ + "Nul"));
}

// Names that only look like devices are files.
TEST_F(FileNamesContract, NamesCloseToADevicesAreFiles) {
  for (const char* name : {"COM0", "LPT", "CONSOLE", "nul_", "auxiliary.txt"})
    writeLines(fs_, dir_ + name, {name});
  EXPECT_EQ(
      (std::vector<std::string>{"auxiliary.txt", "COM0", "CONSOLE", "LPT", "nul_", "plain.txt"}),
      names());
  EXPECT_EQ("COM0\r\n", fs_.readFile(dir_ + "com0"));
}

// A folder's name in a path loses one dot at its end; a blank or a second dot stays and names
// another folder.
TEST_F(FileNamesContract, AFolderNameInAPathLosesOneTrailingDot) {
  fs_.createFolder(dir_ + "Cartella");
  writeLines(fs_, dir_ + "Cartella.\\dentro.txt", {"dentro"});
  EXPECT_EQ("dentro\r\n", fs_.readFile(dir_ + "Cartella\\dentro.txt"));
  EXPECT_PLATFORM_ERROR(winerr::PathNotFound, fs_.readFile(dir_ + "Cartella \\dentro.txt"));
  EXPECT_PLATFORM_ERROR(winerr::PathNotFound, writeLines(fs_, dir_ + "Cartella..\\x.txt", {"x"}));
  EXPECT_PLATFORM_ERROR(winerr::PathNotFound, writeLines(fs_, dir_ + "Cartella. \\x.txt", {"x"}));
}

// The running program's image may be read, but neither replaced nor deleted.
TEST_F(FileNamesContract, TheRunningProgramsImageIsInUse) {
  const std::string image = machine_->programFile();
  EXPECT_TRUE(fs_.probeRead(image));
  EXPECT_PLATFORM_ERROR(winerr::SharingViolation, fs_.copyFile(dir_ + "plain.txt", image));
  EXPECT_PLATFORM_ERROR(winerr::SharingViolation, fs_.createTextFile(image));
  EXPECT_PLATFORM_ERROR(winerr::AccessDenied, fs_.deleteFile(image));
}

}  // namespace
}  // namespace vlq::test
