// Folder listings as FindFirstFileA/FindNextFileA give them: "." and ".." first, every entry with
// its attributes, names in the case they were created in.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "contract/ContractSupport.h"
#include "platform/FileSystem.h"
#include "platform/WinError.h"
#include "support/TestMachine.h"

namespace vlq::test {
namespace {

using Listing = std::vector<std::pair<std::string, uint32_t>>;

// Each test starts from the same small tree in a fresh scratch folder: three files and two folders
// with differing attributes, plus one file a level down. The tests read it back through find() and
// compare whole listings, so a missing, extra or wrongly flagged entry fails them.
class FolderListingContract : public ::testing::Test {
 protected:
  void SetUp() override {
    writeLines(fs_, dir_ + "Plain.txt", {"p"});
    writeLines(fs_, dir_ + "hidden.txt", {"h"});
    fs_.setAttributes(dir_ + "hidden.txt", fileattr::Hidden);
    writeLines(fs_, dir_ + "SYSTEM.DAT", {"s"});
    fs_.setAttributes(dir_ + "SYSTEM.DAT", fileattr::System | fileattr::ReadOnly);
    fs_.createFolder(dir_ + "Gruppo");
    fs_.createFolder(dir_ + "Nascosto");
    fs_.setAttributes(dir_ + "Nascosto", fileattr::Hidden | fileattr::Directory);
    // Lies one level below the scratch folder, so a search there that descended into Gruppo would
    // show up as an extra entry.
    writeLines(fs_, dir_ + "Gruppo\\inside.lnk", {"l"});
  }

  // The entries of a search, in the order found, with the attribute bits the programs read.
  Listing find(const std::string& pattern) {
    Listing listing;
    // The mask drops other bits an entry may carry, so a plain file compares as 0.
    for (const auto& entry : fs_.findFiles(pattern))
      listing.emplace_back(entry.name, entry.attributes & kReadBits);
    return listing;
  }

  // Orders by name, byte by byte, so capitals come before small letters; used where the order of
  // entries is not part of the contract.
  static Listing sorted(Listing listing) {
    std::sort(listing.begin(), listing.end());
    return listing;
  }

  // Must stay declared before fs_ and dir_, whose initializers use it.
  std::unique_ptr<TestMachine> machine_ = newTestMachine();
  FileSystem& fs_ = machine_->platform().fileSystem;
  const std::string dir_ = machine_->scratchFolder();
};

TEST_F(FolderListingContract, StarDotStarListsDotsFirstThenEveryEntryWithItsAttributes) {
  const Listing listing = find(dir_ + "*.*");
  // Stops the test here on a shorter listing, since begin() + 2 below would run past its end.
  ASSERT_GE(listing.size(), 2u);
  EXPECT_EQ(Listing({{".", fileattr::Directory}, {"..", fileattr::Directory}}),
            Listing(listing.begin(), listing.begin() + 2));
  EXPECT_EQ(sorted({{"Gruppo", fileattr::Directory},
                    {"Nascosto", fileattr::Directory | fileattr::Hidden},
                    {"Plain.txt", 0},
                    {"SYSTEM.DAT", fileattr::System | fileattr::ReadOnly},
                    {"hidden.txt", fileattr::Hidden}}),
            sorted(Listing(listing.begin() + 2, listing.end())));
}

TEST_F(FolderListingContract, APatternMatchesNamesWithoutRegardToCase) {
  EXPECT_EQ(sorted({{"Plain.txt", 0}, {"hidden.txt", fileattr::Hidden}}),
            sorted(find(dir_ + "*.TXT")));
  EXPECT_EQ(Listing({{"SYSTEM.DAT", fileattr::System | fileattr::ReadOnly}}),
            find(dir_ + "s?stem.*"));
  // Needs no sorting: the dots come first and only one entry follows them.
  const Listing inGroup = find(dir_ + "GRUPPO\\*.*");
  EXPECT_EQ(Listing({{".", fileattr::Directory}, {"..", fileattr::Directory}, {"inside.lnk", 0}}),
            inGroup);
}

TEST_F(FolderListingContract, NoMatchGivesNoEntries) {
  // The folder exists, so the search yields an empty listing rather than an error, without even
  // the dots, which the pattern doesn't match.
  EXPECT_EQ(Listing(), find(dir_ + "*.zzz"));
}

TEST_F(FolderListingContract, AMissingFolderIsPathNotFound) {
  // Here the folder part of the path is missing, which is an error and not an empty listing.
  EXPECT_PLATFORM_ERROR(winerr::PathNotFound, fs_.findFiles(dir_ + "Missing\\*.*"));
}

}  // namespace
}  // namespace vlq::test
