// The Wine prefix that the Windows build runs in keeps to itself: the user folders that Wine links
// to the host's home in a new prefix (Desktop, Documents, Pictures, ...) are folders of the prefix,
// what a program saves in them stays in the prefix, and no shortcut that the Wine runs install is
// in the home. Built natively; Wine runs through scripts/wine-exec, which makes the prefix or
// mends an older one. scripts/test runs it after the Windows build's installs.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace vlq::e2e {
namespace {

namespace fs = std::filesystem;

// The prefix that wine-exec runs in.
fs::path prefix() {
  const char* chosen = std::getenv("VLQ_WINEPREFIX");
  if (chosen && *chosen) return chosen;
  return fs::path(VLQ_SOURCE_DIR) / "build" / "wineprefix";
}

fs::path home() {
  const char* folder = std::getenv("HOME");
  return folder ? folder : "";
}

// Runs a command line of Wine's cmd through wine-exec; true when it exits with 0. Its output goes
// to /dev/null: the daemons that Wine starts would keep a pipe open.
bool wineCmd(const std::string& line) {
  const std::string command =
      "'" VLQ_SOURCE_DIR "/scripts/wine-exec' cmd /c '" + line + "' </dev/null >/dev/null 2>&1";
  return std::system(command.c_str()) == 0;
}

// Whether a path, its links followed, lies in the prefix.
bool insidePrefix(const fs::path& path) {
  const std::string inside = fs::canonical(prefix()).string() + "/";
  return fs::weakly_canonical(path).string().rfind(inside, 0) == 0;
}

// The user's folder of the prefix, C:\users\<name>: the one beside Public.
fs::path userFolder() {
  for (const fs::directory_entry& entry : fs::directory_iterator(prefix() / "drive_c" / "users"))
    if (entry.is_directory() && entry.path().filename() != "Public") return entry.path();
  return {};
}

class WinePrefix : public testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_TRUE(wineCmd("exit 0")) << "wine-exec " << prefix(); }
};

TEST_F(WinePrefix, UserFoldersAreFoldersOfThePrefix) {
  const fs::path user = userFolder();
  ASSERT_FALSE(user.empty()) << prefix();
  for (const char* name : {"Desktop", "Documents"}) {
    const fs::file_status status = fs::symlink_status(user / name);
    EXPECT_EQ(status.type(), fs::file_type::directory) << user / name;
  }
  // No link anywhere among the users' folders leads out of the prefix.
  for (const fs::directory_entry& entry :
       fs::recursive_directory_iterator(prefix() / "drive_c" / "users")) {
    if (!entry.is_symlink()) continue;
    EXPECT_TRUE(insidePrefix(entry.path()))
        << entry.path() << " -> " << fs::weakly_canonical(entry.path());
  }
}

TEST_F(WinePrefix, WhatAProgramSavesInAUserFolderStaysInThePrefix) {
  const fs::path user = userFolder();
  ASSERT_FALSE(user.empty()) << prefix();
  const std::string probe = "vlq-prefix-probe-" + std::to_string(::getpid()) + ".txt";
  for (const char* name : {"Desktop", "Documents"}) {
    ASSERT_TRUE(wineCmd(std::string("echo probe>%USERPROFILE%\\") + name + "\\" + probe));
    EXPECT_TRUE(fs::is_regular_file(user / name / probe)) << user / name / probe;
    // Where it really lies: in the prefix, not in the home or wherever a link leads.
    EXPECT_TRUE(insidePrefix(user / name / probe)) << fs::weakly_canonical(user / name / probe);
    fs::remove(user / name / probe);
  }
}

// Where a desktop linked to the home would have put them: the home and the folders below it,
// three levels deep.
TEST_F(WinePrefix, NoShortcutIsInTheHome) {
  ASSERT_FALSE(home().empty());
  std::vector<std::string> shortcuts;
  std::error_code error;  // a folder that goes away meanwhile is passed over
  for (fs::recursive_directory_iterator entry(home(),
                                              fs::directory_options::skip_permission_denied);
       entry != fs::recursive_directory_iterator(); entry.increment(error)) {
    if (entry.depth() >= 2) entry.disable_recursion_pending();
    if (entry->path().extension() == ".lnk") shortcuts.push_back(entry->path().string());
  }
  EXPECT_EQ(shortcuts, std::vector<std::string>{});
}

}  // namespace
}  // namespace vlq::e2e
