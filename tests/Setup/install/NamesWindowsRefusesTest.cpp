// An install whose file list names what Windows makes no file of: a path longer than MAX_PATH and
// device names. The copies fail as they do on Windows, and the machine gains no such entry.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Setup/install/InstallTestRun.h"
#include "platform/ExitCodes.h"
#include "platform/FileSystem.h"

namespace vlq::test {
namespace {

// The names in a folder, dots left out.
std::vector<std::string> names(FileSystem& fs, const std::string& folder) {
  std::vector<std::string> found;
  for (const FolderEntry& entry : fs.findFiles(folder + "*"))
    if (entry.name != "." && entry.name != "..") found.push_back(entry.name);
  return found;
}

TEST(InstallRun, NoFileIsMadeUnderANameThatWindowsRefuses) {
  const std::string outer(120, 'a');
  const std::string inner(120, 'b');
  InstallPackage package;
  package.settings.FileCount = "4";
  package.addFile(0, "prog.exe", "p\\", 6, "P");
  package.addFile(1, "CON", "p\\", 6, "console");
  package.addFile(2, "aux.txt", "p\\", 6, "port");
  // 18 + 121 + 121 + 9 characters: the inner folder is too long to be made.
  package.addFile(3, "lungo.txt", "p\\" + outer + "\\" + inner + "\\", 6, "long");
  InstallTestRun run(package);
  // The files it could not make are named in its last message.
  ASSERT_EQ(run.install("answer OK\n"), exitcode::DoneWithFailures);
  const std::string last = run.messages().back();
  for (const std::string& name : {std::string("Programmi\\\\Demo\\\\CON"),
                                  std::string("Demo\\\\aux.txt"), inner + "\\\\lungo.txt"})
    EXPECT_NE(last.find(name), std::string::npos) << name << " in " << last;

  FileSystem& fs = run.machine().platform().fileSystem;
  EXPECT_EQ(run.file(std::string(kProgramFolder) + "prog.exe"), "P");
  EXPECT_EQ(names(fs, kProgramFolder),
            (std::vector<std::string>{outer, "prog.exe", "UnInstall.VLQUninstall"}));
  EXPECT_EQ(names(fs, kProgramFolder + outer + "\\"), std::vector<std::string>{});
}

}  // namespace
}  // namespace vlq::test
