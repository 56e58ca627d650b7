// The same program installed into one folder, then into another: the entry names the second log
// only, so a user uninstalls the second install through the entry and the first by opening its
// log. Afterwards nothing of either install stays but what the uninstall always leaves: Zapura.exe
// with the uninstall logs' file type, the file type the association made, and the list of logs.

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "Setup/Modulo1.h"
#include "Setup/install/InstallTestRun.h"
#include "Setup/install/Leftovers.h"
#include "Uninstall/UninstallProgram.h"
#include "forms/script/ScriptHost.h"
#include "platform/ExitCodes.h"
#include "platform/SharedNames.h"
#include "platform/sandbox/MachineSnapshot.h"

namespace vlq::test {
namespace {

using Lines = std::vector<std::string>;
using sandbox::MachineSnapshot;

const std::string kFirstFolder = "C:\\Programmi\\VLQ Demo\\";
const std::string kSecondFolder = "C:\\Temp\\VLQ Demo\\";
const std::string kGroup = std::string(kProgramsFolder) + "\\Gruppo\\";
const std::string kRootFile = "C:\\vlqdemo.key";
const std::string kUninstallKey = std::string(kUninstallListKey) + "\\Demo";

// A program and a file in a sub-folder of it, a group shortcut to the program, the association of
// .txt, and a file at the root of the program folder's drive.
InstallPackage package() {
  InstallPackage package;
  package.settings.DefaultFolderName = "\"VLQ Demo\"";
  package.settings.FileCount = "3";
  package.settings.ShortcutCount = "1";
  package.settings.ExtensionCount = "1";
  package.addFile(0, "ed.exe", "p\\", 6, "E");
  package.addFile(1, "esempio.txt", "p\\Esempi\\", 6, "X");
  package.addFile(2, "vlqdemo.key", "r\\", 6, "K");
  package.files["Setup.l"] = "0,\"Editor\",\"\",\"\"\r\n";
  package.files["setup.es"] =
      "0,\".txt\",\"Documento\",0,0,\"Apri\",\"%1\",\"\",\"\",\"\",\"\"\r\n";
  return package;
}

// Zapura started with its command line (the log's path, as opening the log or the entry gives
// it), answering Yes and OK.
int uninstall(InstallTestRun& run, const std::string& commandLine) {
  forms::Transcript transcript;
  forms::ScriptHost host(forms::Script::parse("answer Yes\nanswer OK\n"), transcript);
  return UninstallProgram(run.machine().platform(), host, commandLine).run();
}

TEST(ReinstallElsewhere, TheEntryAndTheFirstLogTogetherUndoBothInstalls) {
  InstallTestRun run(package());
  Registry& registry = run.machine().platform().registry;
  CreateRegistryKey(registry, ".txt", regroot::ClassesRoot);
  SetRegistryValue(registry, regroot::ClassesRoot, ".txt", "", "txtfile", regtype::Sz);
  const MachineSnapshot before = MachineSnapshot::take(run.machine().sandboxMachine());

  ASSERT_EQ(run.install("answer OK\n"), exitcode::Done)
      << (run.failure ? run.failure->message : "");
  ASSERT_EQ(run.file(kFirstFolder + "Esempi\\esempio.txt"), "X");
  // The second run into C:\Temp: the root's file is there already, replaced and logged again.
  ASSERT_EQ(run.run("folder Dir1 C:\\Temp\n" + walkToInstall(package().settings) +
                    "click Command1(0)\nanswer Yes\nanswer OK\n"),
            exitcode::Done)
      << (run.failure ? run.failure->message : "");
  ASSERT_EQ(run.file(kSecondFolder + "Esempi\\esempio.txt"), "X");
  EXPECT_EQ(run.text(regroot::ClassesRoot, ".txt", ""), "txtfileA");
  const std::string secondLog = kSecondFolder + kUninstallLogFileName;
  const std::optional<std::string> command =
      run.text(regroot::LocalMachine, kUninstallKey, "UninstallString");
  ASSERT_EQ(command, "C:\\WINDOWS\\" + std::string(kUninstallerFileName) + " " + secondLog);
  // Each log holds what its own install did: the second one found .txt with the first's type.
  const Lines first = run.log(kFirstFolder), second = run.log(kSecondFolder);
  EXPECT_NE(std::find(first.begin(), first.end(), ".txt/txtfile"), first.end());
  EXPECT_NE(std::find(second.begin(), second.end(), ".txt/txtfileA"), second.end());

  EXPECT_EQ(uninstall(run, command->substr(command->find(".exe ") + 5)), exitcode::Done);
  EXPECT_FALSE(run.exists(kSecondFolder));
  EXPECT_TRUE(run.exists(kFirstFolder + "ed.exe"));
  EXPECT_EQ(run.text(regroot::ClassesRoot, ".txt", ""), "txtfileA");

  EXPECT_EQ(uninstall(run, kFirstFolder + kUninstallLogFileName), exitcode::Done);
  EXPECT_EQ(run.text(regroot::ClassesRoot, ".txt", ""), "txtfile");
  for (const std::string& path : {kFirstFolder, kSecondFolder, kGroup, kRootFile})
    EXPECT_FALSE(run.exists(path)) << path;
  EXPECT_FALSE(run.text(regroot::LocalMachine, kUninstallKey, "UninstallString"));

  const Lines changes =
      compareSnapshots(before, MachineSnapshot::take(run.machine().sandboxMachine()));
  EXPECT_EQ(beyondLeftovers(changes, {.straightCopies = {}, .fileTypes = {"txtfileA"}}), Lines{});
}

}  // namespace
}  // namespace vlq::test
