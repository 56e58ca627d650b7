// The copying stage's sets in a fixed size: a name given is never taken for a new one, and a set
// of folders that would pass its size starts again.

#include "Setup/install/NameSets.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <unordered_set>

namespace vlq::test {
namespace {

TEST(NameSets, ANameGivenIsNeverNewAgain) {
  MaybeGivenNames names;
  const int count = 200000;
  int takenForGiven = 0;
  for (int i = 0; i < count; ++i)
    if (!names.insert("c:\\programmi\\bench\\f" + std::to_string(i) + ".dat")) ++takenForGiven;
  for (int i = 0; i < count; i += 997)
    EXPECT_FALSE(names.insert("c:\\programmi\\bench\\f" + std::to_string(i) + ".dat"));
  // New names are seldom taken for given ones at this size.
  EXPECT_LT(takenForGiven, count / 1000);
}

TEST(NameSets, AFullSetOfFoldersStartsAgain) {
  std::unordered_set<std::string> folders;
  for (std::size_t i = 0; i < kMaxFoldersKept; ++i)
    EXPECT_TRUE(insertKept(folders, "d" + std::to_string(i)));
  EXPECT_FALSE(insertKept(folders, "d0"));  // there: kept as it is
  EXPECT_EQ(folders.size(), kMaxFoldersKept);
  EXPECT_TRUE(insertKept(folders, "another"));
  EXPECT_EQ(folders.size(), 1u);
  EXPECT_TRUE(insertKept(folders, "d0"));  // tried again
}

}  // namespace
}  // namespace vlq::test
