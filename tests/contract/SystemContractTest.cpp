// The Windows and system folders with their buffer rules, the running program's folder, the
// drives, and the locale's date and number texts (whatever the locale).

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "contract/ContractSupport.h"
#include "platform/FileSystem.h"
#include "platform/System.h"
#include "support/TestMachine.h"

namespace vlq::test {
namespace {

using FolderQuery = uint32_t (System::*)(char*, uint32_t);

// Lets the same tests run on both folder functions through a pointer to member. GoogleTest finds
// PrintTo by argument-dependent lookup and prints the name instead of the raw bytes of the struct.
struct FolderCase {
  const char* name;
  FolderQuery query;
  friend void PrintTo(const FolderCase& c, std::ostream* os) { *os << c.name; }
};

class SystemFolderContract : public ::testing::TestWithParam<FolderCase> {
 protected:
  uint32_t query(char* buffer, uint32_t size) { return (system_.*GetParam().query)(buffer, size); }

  // Has to stay declared before the two references, which are initialised from the machine it
  // owns.
  std::unique_ptr<TestMachine> machine_ = newTestMachine();
  System& system_ = machine_->platform().system;
  FileSystem& fs_ = machine_->platform().fileSystem;
};

TEST_P(SystemFolderContract, ALargeBufferReceivesTheExistingFolderWithoutTrailingBackslash) {
  char buffer[260];
  // Filled with a byte other than NUL, so that the strlen check below can agree only if the query
  // wrote the terminator itself.
  std::memset(buffer, 'x', sizeof buffer);
  const uint32_t length = query(buffer, sizeof buffer);
  ASSERT_GT(length, 2u);
  ASSERT_LT(length, sizeof buffer);
  EXPECT_EQ(length, std::strlen(buffer));
  const std::string folder(buffer, length);
  EXPECT_EQ(':', folder[1]) << folder;
  EXPECT_NE('\\', folder.back()) << folder;
  // Masked, because a folder may carry other attribute bits as well.
  EXPECT_EQ(fileattr::Directory, fs_.attributes(folder) & fileattr::Directory) << folder;
}

// A buffer without room for the terminating NUL is left as it was; the result is the size needed.
TEST_P(SystemFolderContract, ABufferTooSmallIsUntouchedAndTheSizeNeededReturned) {
  char buffer[260];
  const uint32_t length = query(buffer, sizeof buffer);
  const std::string folder(buffer, length);

  // With C:\Windows, 10 characters long, the sizes 10, 1 and 0 must each give 11. Size 10 is the
  // edge case: the text would fit, but not its NUL.
  for (const uint32_t size : {length, 1u, 0u}) {
    std::memset(buffer, 'x', sizeof buffer);
    EXPECT_EQ(length + 1, query(buffer, size)) << size;
    // Both strings are built with an explicit length, so all 260 bytes are compared, even past a
    // NUL.
    EXPECT_EQ(std::string(sizeof buffer, 'x'), std::string(buffer, sizeof buffer)) << size;
  }
  EXPECT_EQ(length + 1, query(nullptr, 0));

  // The smallest size that works. On success the result leaves out the NUL, so 11 bytes give 10
  // where 10 bytes gave 11.
  std::memset(buffer, 'x', sizeof buffer);
  EXPECT_EQ(length, query(buffer, length + 1));
  EXPECT_EQ(folder, std::string(buffer));
}

INSTANTIATE_TEST_SUITE_P(Folders, SystemFolderContract,
                         ::testing::Values(FolderCase{"Windows", &System::getWindowsDirectory},
                                           FolderCase{"System", &System::getSystemDirectory}),
                         CaseName());

class SystemContract : public ::testing::Test {
 protected:
  std::unique_ptr<TestMachine> machine_ = newTestMachine();
  System& system_ = machine_->platform().system;
  FileSystem& fs_ = machine_->platform().fileSystem;
};

TEST_F(SystemContract, TheProgramFolderExistsAndEndsInABackslashOnlyAtADriveRoot) {
  const std::string folder = system_.programFolder();
  // The shortest folder allowed is a drive root such as C:\, and the indexing below relies on this
  // length.
  ASSERT_GE(folder.size(), 3u);
  EXPECT_EQ(':', folder[1]) << folder;
  EXPECT_EQ(folder.size() == 3, folder.back() == '\\') << folder;
  EXPECT_EQ(fileattr::Directory, fs_.attributes(folder) & fileattr::Directory) << folder;
}

TEST_F(SystemContract, DrivesAreUpperCaseLettersInOrderWithCReady) {
  const std::vector<char> drives = fs_.drives();
  EXPECT_TRUE(std::is_sorted(drives.begin(), drives.end()));
  // is_sorted accepts equal neighbours; finding no adjacent pair as well makes the letters
  // strictly increasing, without duplicates.
  EXPECT_EQ(drives.end(), std::adjacent_find(drives.begin(), drives.end()));
  for (const char letter : drives) EXPECT_TRUE(letter >= 'A' && letter <= 'Z') << letter;
  EXPECT_NE(drives.end(), std::find(drives.begin(), drives.end(), 'C'));
  EXPECT_TRUE(fs_.driveReady('C'));
}

TEST_F(SystemContract, ALetterWithoutADriveIsNotReady) {
  const std::vector<char> drives = fs_.drives();
  // Searches downwards from Z for the first free letter: with drives C, D and Z it stops at Y. It
  // goes no lower than C, so A and B are not tried, and the test fails if D to Z are all taken.
  char absent = 'Z';
  while (absent > 'C' && std::find(drives.begin(), drives.end(), absent) != drives.end()) --absent;
  ASSERT_GT(absent, 'C') << "every letter is a drive";
  EXPECT_FALSE(fs_.driveReady(absent)) << absent;
}

// The general date text is the date text, a blank and the time text: at midnight the date alone,
// on day zero (30 December 1899) the time alone.
TEST_F(SystemContract, TheGeneralDateIsTheDateAndTheTimeOrTheDateAloneAtMidnight) {
  const std::string date = system_.generalDate({2001, 2, 3, 0, 0, 0});
  const std::string both = system_.generalDate({2001, 2, 3, 4, 5, 6});
  EXPECT_NE(std::string::npos, date.find("2001")) << date;
  // Guarantees that something follows the blank, so the time cut out below is not empty.
  ASSERT_GT(both.size(), date.size() + 1) << both;
  EXPECT_EQ(date + " ", both.substr(0, date.size() + 1)) << both;
  const std::string time = both.substr(date.size() + 1);
  // Only minutes and seconds are looked for, since a locale may write the hour as 4 or 04.
  EXPECT_NE(std::string::npos, time.find("05")) << time;
  EXPECT_NE(std::string::npos, time.find("06")) << time;
  EXPECT_EQ(std::string::npos, time.find("2001")) << time;
  EXPECT_EQ(time, system_.generalDate({1899, 12, 30, 4, 5, 6}));
  // Exchanging day and month must change the text; one that showed only the year would fail here.
  EXPECT_NE(date, system_.generalDate({2001, 3, 2, 0, 0, 0}));
}

// Digits in threes from the right, one separator throughout, no leading zeros: 0 has no digits.
TEST_F(SystemContract, NumbersAreGroupedInThreesByTheLocalesSeparator) {
  const std::string grouped = system_.groupedDigits(1234567);
  // Seven digits and two separators of at least one character each.
  ASSERT_GE(grouped.size(), 9u) << grouped;
  ASSERT_EQ("1", grouped.substr(0, 1));
  const std::size_t middle = grouped.find("234");
  ASSERT_NE(std::string::npos, middle) << grouped;
  // The separator is whatever stands between the leading 1 and 234, so it may be longer than one
  // character. In 1,234,567 the find gives 2, and one character is taken from position 1.
  const std::string separator = grouped.substr(1, middle - 1);
  ASSERT_FALSE(separator.empty()) << grouped;
  EXPECT_EQ(std::string::npos, separator.find_first_of("0123456789")) << grouped;
  // Rebuilding the whole text shows that the second separator equals the first and that nothing
  // follows the last digit.
  EXPECT_EQ("1" + separator + "234" + separator + "567", grouped);

  EXPECT_EQ("", system_.groupedDigits(0));
  EXPECT_EQ("7", system_.groupedDigits(7));
  EXPECT_EQ("999", system_.groupedDigits(999));
  EXPECT_EQ("1" + separator + "000", system_.groupedDigits(1000));
  // One more than 32 bits can hold: a value cut to 32 bits would be 0 and give an empty text.
  EXPECT_EQ("4" + separator + "294" + separator + "967" + separator + "296",
            system_.groupedDigits(4294967296ULL));
}

}  // namespace
}  // namespace vlq::test
