// The folder-path rules: the backslash appended when missing, the levels of a folder from the
// drive root, and the levels of a program folder from its default folder name.

#include <gtest/gtest.h>

#include "platform/FolderPath.h"

namespace vlq {
namespace {

using Levels = std::vector<std::string>;

TEST(FolderPath, ABackslashIsAppendedOnlyWhenMissing) {
  EXPECT_EQ(withBackslash("C:\\Programmi"), "C:\\Programmi\\");
  EXPECT_EQ(withBackslash("C:\\"), "C:\\");
  EXPECT_EQ(withBackslash(""), "\\");
}

TEST(FolderPath, AFolderChainRunsFromTheDriveRootDown) {
  EXPECT_EQ(folderChain("C:\\A\\B\\"), (Levels{"C:\\", "C:\\A\\", "C:\\A\\B\\"}));
  // Text after the last backslash is no level of its own.
  EXPECT_EQ(folderChain("C:\\A\\file"), (Levels{"C:\\", "C:\\A\\"}));
  EXPECT_EQ(folderChain("nome"), Levels{});
}

TEST(FolderPath, ProgramFolderLevelsStartInsideTheDefaultName) {
  const struct {
    std::string programFolder, name;
    Levels levels;
  } cases[] = {
      {"c:\\Programmi\\Studio\\Editor\\",
       "Studio\\Editor",
       {"c:\\Programmi\\Studio\\", "c:\\Programmi\\Studio\\Editor\\"}},
      {"c:\\Programmi\\Demo\\", "Demo", {"c:\\Programmi\\Demo\\"}},
      {"c:\\Demo\\", "Demo", {"c:\\Demo\\"}},
      // A name with a backslash at its start or end gives a level for each.
      {"c:\\P\\\\Demo\\\\", "\\Demo\\", {"c:\\P\\\\", "c:\\P\\\\Demo\\", "c:\\P\\\\Demo\\\\"}},
      // A caption shorter than the name names no position before its first character.
      {"x\\", "Lunghissimo", {"x\\"}},
      {"", "Demo", {}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(programFolderLevels(c.programFolder, c.name), c.levels) << c.programFolder;
}

TEST(FolderPath, AFullFolderPathIsResolvedFromTheCurrentFolder) {
  const struct {
    std::string path, current, full;
  } cases[] = {
      {"C:\\Programmi\\..\\Temp", "c:\\", "C:\\Temp"},
      {"c:..", "c:\\Temp\\Pkg", "c:\\Temp"},
      {"c:", "c:\\Temp\\Pkg", "c:\\Temp\\Pkg"},
      {"d:", "c:\\Temp", "d:\\"},
      {"d:Dati", "c:\\Temp", "d:\\Dati"},
      {"c:\\", "c:\\Temp", "c:\\"},
      {"c:\\..\\..", "c:\\Temp", "c:\\"},
      {"c:/Programmi/./Demo/", "c:\\", "c:\\Programmi\\Demo"},
      {"Sotto", "c:\\Temp", "c:\\Temp\\Sotto"},
      {"\\Altro", "c:\\Temp", "c:\\Altro"},
      {"C:\\A\\\\B\\", "c:\\", "C:\\A\\B"},
  };
  for (const auto& c : cases) EXPECT_EQ(fullFolderPath(c.path, c.current), c.full) << c.path;
}

}  // namespace
}  // namespace vlq
