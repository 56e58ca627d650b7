// The shortcut maker: where a link lands for a folder given relative to the start menu's Programs
// folder (the current user's Shell Folders value), the folders it makes on the way, what the link
// holds, and what becomes of an existing link of the same name.

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "contract/ContractSupport.h"
#include "platform/Errors.h"
#include "platform/Registry.h"
#include "platform/Shell.h"
#include "platform/WinError.h"
#include "support/TestMachine.h"

namespace vlq::test {
namespace {

// The current user's Shell Folders value "Programs"; empty when there is none.
std::string programsFolder(Registry& registry) {
  RegKeyHandle key(registry);
  if (registry.openKey(regroot::CurrentUser,
                       "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders", 0,
                       regaccess::Read, key.out()) != winerr::Success)
    return {};
  std::vector<uint8_t> buffer(1024);
  uint32_t type = regtype::None;
  uint32_t size = 0;
  if (registry.queryValue(key.get(), "Programs", &type, buffer, &size) != winerr::Success ||
      type != regtype::Sz)
    return {};
  const std::string text(buffer.begin(), buffer.begin() + size);
  return text.substr(0, text.find('\0'));
}

// The folders a case starts from: the Programs folder, "..\" once for each of its backslashes
// (from there to its drive's root), the test's own name in it, and the scratch folder without
// its drive's root (C:\) and without its trailing backslash.
struct Places {
  std::string programs, climb, group, scratchBelowRoot;
};

class ShortcutContract : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(places_.programs.empty()) << "the machine names no Programs folder";
    for (const char c : places_.programs)
      if (c == '\\') places_.climb += "..\\";
    writeLines(fs_, program_, {"MZ"});
    writeLines(fs_, document_, {"log"});
  }

  std::string linkIn(const std::string& folder) const { return folder + "\\" + name_ + ".lnk"; }

  std::unique_ptr<TestMachine> machine_ = newTestMachine();
  Shell& shell_ = machine_->platform().shell;
  FileSystem& fs_ = machine_->platform().fileSystem;
  const std::string dir_ = machine_->scratchFolder();
  const std::string scratch_ = dir_.substr(0, dir_.size() - 1);
  const std::string program_ = dir_ + "Editor.exe";
  const std::string document_ = dir_ + "UnInstall.VLQUninstall";
  const std::string name_ = machine_->scratchGroup();  // no link of this name exists anywhere yet
  Places places_{programsFolder(machine_->platform().registry), "", machine_->scratchGroup(),
                 scratch_.substr(3)};
};

struct PlacementCase {
  const char* name;
  std::function<std::string(const Places&)> linkFolder;      // what the shell is given
  std::function<std::string(const Places&)> expectedFolder;  // where the link must stand
  // The outermost level that does not exist before and must after; empty: none.
  std::function<std::string(const Places&)> newLevel = [](const Places&) { return ""; };
  friend void PrintTo(const PlacementCase& c, std::ostream* os) { *os << c.name; }
};

class ShortcutPlacement : public ShortcutContract,
                          public ::testing::WithParamInterface<PlacementCase> {};

TEST_P(ShortcutPlacement, LandsInTheFolderItNamesWithEveryLevelMade) {
  const PlacementCase& c = GetParam();
  const std::string expected = c.expectedFolder(places_);
  const std::string newLevel = c.newLevel(places_);
  if (!newLevel.empty()) {
    EXPECT_PLATFORM_ERROR(winerr::FileNotFound, fs_.attributes(newLevel));
  }
  shell_.createShortcut(c.linkFolder(places_), name_, program_, "/a \"b c\"");
  EXPECT_EQ(fs_.attributes(expected) & fileattr::Directory, fileattr::Directory);
  const ShortcutContent link = machine_->readShortcut(linkIn(expected));
  EXPECT_EQ(link.target, program_);
  EXPECT_EQ(link.arguments, "/a \"b c\"");
  EXPECT_EQ(link.workingFolder, scratch_);
  EXPECT_EQ(link.iconLocation, program_);  // a program shows its own icon
}

using P = const Places&;

INSTANTIATE_TEST_SUITE_P(
    Folders, ShortcutPlacement,
    ::testing::Values(
        PlacementCase{"NewNestedGroup", [](P p) { return p.group + "\\Tools\\Editor"; },
                      [](P p) { return p.programs + "\\" + p.group + "\\Tools\\Editor"; },
                      [](P p) { return p.programs + "\\" + p.group; }},
        PlacementCase{"ProgramsFolderItself", [](P) { return std::string(); },
                      [](P p) { return p.programs; }},
        PlacementCase{"ClimbPrefixIntoANewFolder",
                      [](P p) { return p.climb + p.scratchBelowRoot + "\\Collegamenti"; },
                      [](P p) { return "C:\\" + p.scratchBelowRoot + "\\Collegamenti"; },
                      [](P p) { return "C:\\" + p.scratchBelowRoot + "\\Collegamenti"; }},
        PlacementCase{"ClimbingPastTheDriveRootStopsThere",
                      [](P p) { return "..\\..\\" + p.climb + p.scratchBelowRoot; },
                      [](P p) { return "C:\\" + p.scratchBelowRoot; }}),
    CaseName());

TEST_F(ShortcutContract, DocumentTargetGetsNoIconOfItsOwn) {
  shell_.createShortcut(places_.group, "UnInstall Editor 2", document_, "");
  const ShortcutContent link =
      machine_->readShortcut(places_.programs + "\\" + places_.group + "\\UnInstall Editor 2.lnk");
  EXPECT_EQ(link.target, document_);
  EXPECT_EQ(link.arguments, "");
  EXPECT_EQ(link.workingFolder, scratch_);
  EXPECT_EQ(link.iconLocation, "");
}

TEST_F(ShortcutContract, ExistingLinkOfTheNameInAnyCaseIsReplaced) {
  const std::string folder = places_.climb + places_.scratchBelowRoot;
  shell_.createShortcut(folder, "Editor", program_, "uno");
  shell_.createShortcut(folder, "EDITOR", document_, "due");
  EXPECT_EQ(fs_.findFiles(dir_ + "*.lnk").size(), 1u);
  const ShortcutContent link = machine_->readShortcut(dir_ + "editor.lnk");
  EXPECT_EQ(link.target, document_);
  EXPECT_EQ(link.arguments, "due");
}

TEST_F(ShortcutContract, ReadOnlyExistingLinkIsNotReplaced) {
  if (readOnlyIgnoredForWriting())
    GTEST_SKIP() << "Wine run by the superuser writes through read-only files";
  const std::string folder = places_.climb + places_.scratchBelowRoot;
  shell_.createShortcut(folder, "Editor", program_, "uno");
  fs_.setAttributes(dir_ + "Editor.lnk", fileattr::ReadOnly);
  EXPECT_PLATFORM_ERROR(winerr::AccessDenied,
                        shell_.createShortcut(folder, "Editor", program_, "due"));
  EXPECT_EQ(machine_->readShortcut(dir_ + "Editor.lnk").arguments, "uno");
}

TEST_F(ShortcutContract, FolderLevelThatIsAFileFails) {
  EXPECT_PLATFORM_ERROR(
      winerr::PathNotFound,
      shell_.createShortcut(places_.climb + places_.scratchBelowRoot + "\\Editor.exe\\Sub",
                            "Editor", program_, ""));
}

// The shell reads back the target of a shortcut, as the link holds it; a file that is no shortcut,
// and one that is missing, are refused.
TEST_F(ShortcutContract, TheTargetOfAShortcutIsReadBack) {
  const std::string folder = places_.climb + places_.scratchBelowRoot;
  shell_.createShortcut(folder, "Editor", program_, "uno");
  shell_.createShortcut(folder, "Documento", document_, "");
  EXPECT_EQ(shell_.shortcutTarget(dir_ + "Editor.lnk"), program_);
  EXPECT_EQ(shell_.shortcutTarget(dir_ + "documento.LNK"), document_);
  EXPECT_THROW(shell_.shortcutTarget(document_), PlatformError);
  EXPECT_THROW(shell_.shortcutTarget(dir_ + "Mancante.lnk"), PlatformError);
}

}  // namespace
}  // namespace vlq::test
