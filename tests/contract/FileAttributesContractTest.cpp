// Attributes, length and time of last change of files and folders.

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <memory>
#include <ostream>
#include <string>

#include "contract/ContractSupport.h"
#include "platform/FileSystem.h"
#include "platform/WinError.h"
#include "support/TestMachine.h"

namespace vlq::test {
namespace {

// Checks attributes, length and last write time against real files and folders made in a scratch
// folder. The fixture supplies a machine, its file system and that folder's path, to which the
// tests append names directly. The parameterised fixture builds on it to run one
// write-and-read-back check over a table of attribute values. Most attribute checks mask the
// result with kReadBits, so that the archive bit cannot decide them.
class FileAttributesContract : public ::testing::Test {
 protected:
  // Must stay the first member: fs_ refers into this machine and dir_ is asked of it, and members
  // are initialised in declaration order.
  std::unique_ptr<TestMachine> machine_ = newTestMachine();
  FileSystem& fs_ = machine_->platform().fileSystem;
  const std::string dir_ = machine_->scratchFolder();
};

TEST_F(FileAttributesContract, ANewFileIsArchiveAndANewFolderIsDirectory) {
  writeLines(fs_, dir_ + "new.txt", {"x"});
  fs_.createFolder(dir_ + "New");
  EXPECT_EQ(fileattr::Archive, fs_.attributes(dir_ + "new.txt"));
  EXPECT_EQ(fileattr::Directory, fs_.attributes(dir_ + "New"));
  EXPECT_EQ(fileattr::Directory, fs_.attributes(dir_ + "New\\") & kReadBits);
}

struct AttributeCase {
  // Becomes part of the test's name through CaseName, so it must be unique in the table and hold
  // only letters, digits or underscores.
  const char* name;
  uint32_t set;
  // What remains of set after masking with kReadBits: Archive | ReadOnly reads as ReadOnly, and
  // Normal as 0.
  uint32_t read;
  friend void PrintTo(const AttributeCase& c, std::ostream* os) { *os << c.name; }
};

class FileAttributeRoundTrip : public FileAttributesContract,
                               public ::testing::WithParamInterface<AttributeCase> {};

TEST_P(FileAttributeRoundTrip, SetAttributesIsReadBack) {
  writeLines(fs_, dir_ + "file.txt", {"x"});
  // Hidden goes first so that the next call must replace the attributes, not add to them: in the
  // Zero case a leftover Hidden bit would fail the test.
  fs_.setAttributes(dir_ + "file.txt", fileattr::Hidden);
  fs_.setAttributes(dir_ + "FILE.TXT", GetParam().set);
  EXPECT_EQ(GetParam().read, fs_.attributes(dir_ + "file.txt") & kReadBits);
}

INSTANTIATE_TEST_SUITE_P(
    Bits, FileAttributeRoundTrip,
    ::testing::Values(AttributeCase{"ReadOnly", fileattr::ReadOnly, fileattr::ReadOnly},
                      AttributeCase{"Hidden", fileattr::Hidden, fileattr::Hidden},
                      AttributeCase{"System", fileattr::System, fileattr::System},
                      AttributeCase{"AllThree", 0x07, 0x07},
                      AttributeCase{"ArchiveAndReadOnly", fileattr::Archive | fileattr::ReadOnly,
                                    fileattr::ReadOnly},
                      AttributeCase{"Normal", fileattr::Normal, 0}, AttributeCase{"Zero", 0, 0}),
    CaseName());

TEST_F(FileAttributesContract, AFolderCanBeHidden) {
  fs_.createFolder(dir_ + "Folder");
  fs_.setAttributes(dir_ + "Folder", fileattr::Hidden | fileattr::Directory);
  EXPECT_EQ(fileattr::Hidden | fileattr::Directory, fs_.attributes(dir_ + "Folder") & kReadBits);
}

TEST_F(FileAttributesContract, FileLengthCountsEveryByte) {
  writeLines(fs_, dir_ + "empty.txt", {});
  writeLines(fs_, dir_ + "two.txt", {"abc", ""});
  EXPECT_EQ(0u, fs_.fileLength(dir_ + "empty.txt"));
  // "abc" and its CR LF are 5 bytes, the empty line's CR LF 2 more.
  EXPECT_EQ(7u, fs_.fileLength(dir_ + "two.txt"));
}

TEST_F(FileAttributesContract, FileLengthAndTimeOfAMissingFileAreFileNotFound) {
  EXPECT_PLATFORM_ERROR(winerr::FileNotFound, fs_.fileLength(dir_ + "missing.txt"));
  EXPECT_PLATFORM_ERROR(winerr::FileNotFound, fs_.lastWriteTime(dir_ + "missing.txt"));
  EXPECT_PLATFORM_ERROR(winerr::FileNotFound, fs_.attributes(dir_ + "missing.txt"));
  EXPECT_PLATFORM_ERROR(winerr::FileNotFound, fs_.setAttributes(dir_ + "missing.txt", 0));
  // Here the folder itself is missing, which gives a different error from a missing file in an
  // existing folder.
  EXPECT_PLATFORM_ERROR(winerr::PathNotFound, fs_.attributes(dir_ + "Missing\\x.txt"));
}

// The time of last change is local time: a file written now reads back as the local clock.
TEST_F(FileAttributesContract, TheTimeOfLastChangeOfANewFileIsTheLocalTimeNow) {
  const std::time_t before = std::time(nullptr);
  writeLines(fs_, dir_ + "now.txt", {"x"});
  const LocalTime written = fs_.lastWriteTime(dir_ + "now.txt");
  std::tm tm{};
  tm.tm_year = written.year - 1900;
  tm.tm_mon = written.month - 1;
  tm.tm_mday = written.day;
  tm.tm_hour = written.hour;
  tm.tm_min = written.minute;
  tm.tm_sec = written.second;
  // Negative lets mktime work out whether daylight saving applies; 0 in summer could put the
  // result an hour off.
  tm.tm_isdst = -1;
  const std::time_t asLocal = std::mktime(&tm);
  // Two minutes absorb a slow run and coarse file times, yet a time given in UTC would still fail
  // wherever local time differs from it.
  EXPECT_LE(std::llabs(static_cast<long long>(asLocal - before)), 120)
      << written.year << "-" << written.month << "-" << written.day << " " << written.hour << ":"
      << written.minute << ":" << written.second;
}

}  // namespace
}  // namespace vlq::test
