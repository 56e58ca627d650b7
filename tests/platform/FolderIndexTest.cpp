// The folders' index in a fixed number of entries: whatever is dropped or never indexed, a lookup
// answers as the host's folder does (the same bytes first, else a name equal without regard to
// case, else none), and the entries held never pass the bound.

#include "platform/sandbox/FolderIndex.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstddef>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "support/HostFiles.h"

namespace vlq::sandbox::test {
namespace {

namespace fs = std::filesystem;

class BoundedFolderIndex : public ::testing::Test {
 protected:
  static constexpr std::size_t kBound = 8;

  void SetUp() override {
    // Three folders of 3 names fit the bound two at a time; one of 12 never does.
    for (const char* folder : {"a", "b", "c", "large"}) fs::create_directories(root_ / folder);
    for (const char* folder : {"a", "b", "c"})
      for (const char* name : {"One.txt", "two.txt", "Sub"}) touch(root_ / folder / name);
    for (int i = 0; i < 12; ++i) touch(root_ / "large" / ("File" + std::to_string(i) + ".txt"));
  }

  static void touch(const fs::path& path) { std::ofstream(path).put('x'); }

  FolderId idOf(const std::string& folder) const {
    struct stat info {};
    EXPECT_EQ(::stat((root_ / folder).c_str(), &info), 0);
    return {info.st_dev, info.st_ino};
  }
  // The host name the index finds for a name in a folder; none when it finds none.
  std::optional<std::string> found(const std::string& folder, const std::string& name) {
    index_.update();
    const auto entry = index_.find((root_ / folder).native(), idOf(folder), name);
    EXPECT_LE(index_.heldEntries(), kBound);
    return entry ? std::optional(entry->name) : std::nullopt;
  }

  vlq::test::TemporaryFolder temporary_{"vlq-folder-index"};
  const fs::path root_ = temporary_.path();
  FolderIndex index_{kBound};
};

TEST_F(BoundedFolderIndex, LookupsAnswerAsTheFolderWhateverTheIndexHolds) {
  const struct {
    const char* folder;
    const char* name;
    std::optional<std::string> host;
  } cases[] = {
      {"a", "one.TXT", "One.txt"},
      {"b", "TWO.txt", "two.txt"},
      {"c", "missing", std::nullopt},
      // One of a and b made room for c; whichever it was is indexed again.
      {"a", "TWO.TXT", "two.txt"},
      {"large", "file3.TXT", "File3.txt"},
      {"large", "File11.txt", "File11.txt"},
      {"large", "File12.txt", std::nullopt},
      {"b", "one.txt", "One.txt"},
      {"c", "sub", "Sub"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.folder) + "\\" + c.name);
    EXPECT_EQ(found(c.folder, c.name), c.host);
  }
  EXPECT_FALSE(index_.indexes(idOf("large")));
}

// A folder dropped from the index, or never indexed, shows the changes made since, as one indexed.
TEST_F(BoundedFolderIndex, ChangesToFoldersOutOfTheIndexAreSeen) {
  EXPECT_EQ(found("a", "new.txt"), std::nullopt);
  EXPECT_EQ(found("large", "new.txt"), std::nullopt);
  EXPECT_EQ(found("b", "one.txt"), "One.txt");
  EXPECT_EQ(found("c", "one.txt"), "One.txt");  // a or b goes
  touch(root_ / "a" / "New.txt");
  touch(root_ / "large" / "NEW.txt");
  fs::remove(root_ / "b" / "One.txt");
  EXPECT_EQ(found("a", "new.txt"), "New.txt");
  EXPECT_EQ(found("large", "new.txt"), "NEW.txt");
  EXPECT_EQ(found("b", "one.txt"), std::nullopt);
}

// A folder that grows past the bound through changes is dropped from the index, and answers on.
TEST_F(BoundedFolderIndex, AFolderThatGrowsPastTheBoundIsNoLongerIndexed) {
  EXPECT_EQ(found("a", "one.txt"), "One.txt");
  ASSERT_TRUE(index_.indexes(idOf("a")));
  for (int i = 0; i < 10; ++i) touch(root_ / "a" / ("Grown" + std::to_string(i)));
  EXPECT_EQ(found("a", "grown9"), "Grown9");
  EXPECT_FALSE(index_.indexes(idOf("a")));
  EXPECT_EQ(found("a", "grown10"), std::nullopt);
}

}  // namespace
}  // namespace vlq::sandbox::test
