// Runs that could not make everything, and reinstalls: a run that abandons an object ends with the
// message naming what is missing and DoneWithFailures, makes no shortcut or association for a file
// it could not copy, registers no uninstaller that is not there, logs no earlier type it could not
// put back, resolves the sub-paths it logs, and a reinstall's log carries what the earlier install
// knew, so that one uninstall through the entry undoes both.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "Setup/Modulo1.h"
#include "Setup/install/InstallTestRun.h"
#include "Uninstall/UninstallProgram.h"
#include "common/KnownLogs.h"
#include "forms/Transcript.h"
#include "forms/script/ScriptHost.h"
#include "platform/Errors.h"
#include "platform/ExitCodes.h"
#include "support/FaultyPlatform.h"

namespace vlq::test {
namespace {

using Lines = std::vector<std::string>;

const std::string kFolder = kProgramFolder;
const std::string kGroup = std::string(kProgramsFolder) + "\\Gruppo\\";
const std::string kDesktop = "C:\\WINDOWS\\Desktop\\";
const std::string kUninstallKey = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Demo";

std::string incompleteMessage(const Lines& missing) {
  std::string text =
      "L'installazione è incompleta: non è stato possibile installare questi elementi:";
  for (const std::string& name : missing) text += "\r\n" + name;
  text +=
      "\r\nLiberare spazio sul disco o chiudere i programmi che usano questi file, poi ripetere "
      "l'installazione.";
  return "msgbox title=\"Installazione incompleta\" text=" + forms::quoteForTranscript(text) +
         " style=0 answer=OK";
}

// A package with a program, its group and desktop shortcuts, the association of .abc (whose type
// was oldtype), a value of setup.r.
InstallPackage demoLike() {
  InstallPackage package;
  package.settings.FileCount = "1";
  package.settings.ShortcutCount = "1";
  package.settings.ExtensionCount = "1";
  package.settings.RegistryEntryCount = "1";
  package.addFile(0, "ed.exe", "p\\", 6, "E");
  package.addFile(1, "esempio.txt", "p\\Esempi\\", 6, "X");
  package.files["Setup.l"] = "0,\"Editor\",\"\",\"\"\r\n0,\"Editor\",\"\",\"d\"\r\n";
  package.files["setup.es"] =
      "0,\".abc\",\"Documento\",0,0,\"Apri\",\"%1\",\"\",\"\",\"\",\"\"\r\n";
  package.files["setup.r"] = "1,\"Software\\Demo\",\"Nome\",\"x\",0\r\n";
  return package;
}

void setOldType(InstallTestRun& run, const std::string& type) {
  Registry& registry = run.machine().platform().registry;
  CreateRegistryKey(registry, ".abc", regroot::ClassesRoot);
  SetRegistryValue(registry, regroot::ClassesRoot, ".abc", "", type, regtype::Sz);
}

// Zapura started as the Control Panel starts it: the entry's UninstallString, after the program's
// path, is its command line; answers Yes and OK.
int uninstallThroughTheEntry(InstallTestRun& run) {
  const std::optional<std::string> command =
      run.text(regroot::LocalMachine, kUninstallKey, "UninstallString");
  if (!command) return -1;
  forms::Transcript transcript;
  forms::ScriptHost host(forms::Script::parse("answer Yes\nanswer OK\n"), transcript);
  return UninstallProgram(run.machine().platform(), host,
                          command->substr(command->find(".exe ") + 5))
      .run();
}

// Each failure of one object: the run goes on, ends naming what it could not make (and what it
// left unmade for it), and the log names nothing of what it did not make.
TEST(IncompleteRun, WhatCouldNotBeMadeIsNamedAndItsShortcutsAndAssociationsAreNotMade) {
  const std::string exe = kFolder + "ed.exe";
  const struct {
    std::string name;
    std::string operation, target;  // the call that fails; operation "data": no file 0.setup
    Lines missing;
    bool shortcutsMade, associated;
  } cases[] = {
      {"a data file missing from the package",
       "data",
       "",
       {exe, kGroup + "Editor.lnk", kDesktop + "Editor.lnk", ".abc"},
       false,
       false},
      {"a copy that fails",
       "copyFile",
       exe,
       {exe, kGroup + "Editor.lnk", kDesktop + "Editor.lnk", ".abc"},
       false,
       false},
      {"a shortcut that fails",
       "createShortcut",
       "..\\..\\..\\WINDOWS\\Desktop\\Editor",
       {kDesktop + "Editor.lnk"},
       true,
       true},
      // The association's other keys and values are written all the same.
      {"an association's key", "createKey", "abcfileA\\DefaultIcon", {".abc"}, true, true},
      {"a value of setup.r",
       "createKey",
       "Software\\Demo",
       {"HKEY_CURRENT_USER\\Software\\Demo\\Nome"},
       true,
       true},
      {"the uninstaller's file type",
       "createKey",
       "VLQUninstall\\DefaultIcon",
       {"HKEY_CLASSES_ROOT\\VLQUninstall\\DefaultIcon"},
       true,
       true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    InstallPackage package = demoLike();
    if (c.operation == "data") package.files.erase("file 0.setup");
    InstallTestRun run(package);
    setOldType(run, "oldtype");
    const bool armedForRegistry = c.operation == "createKey";
    FaultyPlatform faulty(run.machine().platform(),
                          [&](const std::string& operation, const std::string& name) {
                            if (operation == c.operation && name == c.target &&
                                (!armedForRegistry || run.state().CurrentPage >= 7))
                              throw PlatformError(windowsErrorOf(operation), "injected: " + name);
                          });
    run.usePlatform(faulty.platform());
    ASSERT_EQ(run.install("answer OK\n"), exitcode::DoneWithFailures)
        << (run.failure ? run.failure->message : "");
    EXPECT_EQ(run.messages(), Lines{incompleteMessage(c.missing)});

    const Lines log = run.log();
    const auto logged = [&](const std::string& line) {
      return std::find(log.begin(), log.end(), line) != log.end();
    };
    for (const std::string& link : {kGroup + "Editor.lnk", kDesktop + "Editor.lnk"}) {
      const bool made = c.shortcutsMade && !(c.operation == "createShortcut" && link[11] == 'D');
      EXPECT_EQ(run.exists(link), made) << link;
      // A shortcut whose target's copy failed gets no record either.
      EXPECT_EQ(logged("f" + link), c.shortcutsMade) << link;
    }
    EXPECT_EQ(logged(".abc/oldtype"), c.associated);
    if (!c.associated) {
      EXPECT_NE(run.text(regroot::ClassesRoot, "abcfileA\\Shell\\Apri\\command", ""),
                "\"" + exe + "\" %1");
    }
    // The rest of the run was made.
    EXPECT_EQ(run.file(kFolder + "Esempi\\esempio.txt"), "X");
    EXPECT_TRUE(run.text(regroot::LocalMachine, kUninstallKey, "UninstallString"));
  }
}

// Zapura.exe cannot be copied: none there, the file type and the entry are not written (nor the
// entry's record); an earlier whole one stays and is registered.
TEST(IncompleteRun, NoUninstallerNoEntry) {
  const std::string zapura = "C:\\WINDOWS\\Zapura.exe";
  for (const bool earlier : {false, true}) {
    SCOPED_TRACE(earlier ? "an earlier Zapura.exe" : "none before");
    InstallTestRun run(InstallPackage{});
    if (earlier) run.machine().writeFile(zapura, "MZ earlier");
    FaultyPlatform faulty(run.machine().platform(),
                          [&](const std::string& operation, const std::string& name) {
                            if (operation == "copyFile" && name == zapura)
                              throw PlatformError(windowsErrorOf(operation), "disk full");
                          });
    run.usePlatform(faulty.platform());
    ASSERT_EQ(run.install("answer OK\n"), exitcode::DoneWithFailures);
    Lines missing = {zapura};
    if (!earlier) missing.push_back("HKEY_LOCAL_MACHINE\\" + kUninstallKey);
    EXPECT_EQ(run.messages(), Lines{incompleteMessage(missing)});
    EXPECT_EQ(run.exists(zapura), earlier);
    EXPECT_EQ(run.text(regroot::LocalMachine, kUninstallKey, "UninstallString").has_value(),
              earlier);
    EXPECT_EQ(run.text(regroot::ClassesRoot, "VLQUninstall\\DefaultIcon", "").has_value(), earlier);
    const Lines log = run.log();
    EXPECT_EQ(log.back() == kUninstallKey + "\\", earlier);
  }
}

// An earlier type that no record could hold (a line end in it, or longer than a log line may be)
// is kept: the extension is not associated, and is named.
TEST(IncompleteRun, AnEarlierTypeThatCannotBeLoggedKeepsItsExtension) {
  for (const std::string& type : {std::string("txt\r\nfile"), std::string(40000, 't')}) {
    SCOPED_TRACE(type.size());
    InstallTestRun run(demoLike());
    setOldType(run, type);
    ASSERT_EQ(run.install("answer OK\n"), exitcode::DoneWithFailures);
    EXPECT_EQ(run.messages(), Lines{incompleteMessage({".abc"})});
    EXPECT_EQ(run.text(regroot::ClassesRoot, ".abc", ""), type);
    EXPECT_EQ(run.text(regroot::ClassesRoot, "abcfileA\\DefaultIcon", ""), std::nullopt);
    for (const std::string& line : run.log()) EXPECT_NE(line.front(), '.') << line.substr(0, 20);
  }
}

// A sub-path that climbs is resolved: the file is logged where it lies, and the uninstall removes
// it; one that climbs out of its drive is a file-list error.
TEST(IncompleteRun, ASubPathIsResolvedBeforeItIsUsed) {
  InstallPackage package;
  package.settings.FileCount = "1";
  package.addFile(0, "Leggimi.txt", "p\\..\\Condivisi\\.\\", 6, "L");
  InstallTestRun run(package);
  ASSERT_EQ(run.install("answer OK\n"), exitcode::Done);
  EXPECT_EQ(run.log(), (Lines{"d" + kFolder, "dc:\\Programmi\\Condivisi\\",
                              "fc:\\Programmi\\Condivisi\\Leggimi.txt",
                              "f" + std::string(kProgramsFolder) + "\\Gruppo\\UnInstall Demo.lnk",
                              kUninstallKey + "\\"}));
  EXPECT_EQ(run.file("C:\\Programmi\\Condivisi\\Leggimi.txt"), "L");
  EXPECT_EQ(uninstallThroughTheEntry(run), exitcode::Done);
  EXPECT_FALSE(run.exists("C:\\Programmi\\Condivisi\\"));

  InstallPackage leaving;
  leaving.settings.FileCount = "1";
  leaving.addFile(0, "a.txt", "p\\", 6, "A");
  leaving.addFile(1, "b.txt", "p\\..\\..\\..\\Fuori\\", 6, "B");
  InstallTestRun out(leaving);
  EXPECT_EQ(out.install("answer OK\n"), exitcode::PackageError);
  EXPECT_EQ(out.messages(),
            Lines{"msgbox title=\"Setup\" text=\"Errore nel file setup.f. Contattare il fornitore "
                  "per una nuova copia del Setup\" style=16 answer=OK"});
  EXPECT_FALSE(out.exists("C:\\Fuori\\b.txt"));
}

// The same program installed twice into its folder, then uninstalled once through its entry: the
// second log carries what the first knew (the folders that were there by then, the type .abc had
// before the first install), so nothing of either install stays, and .abc has its type back.
// The earlier log is carried whether the list of logs names it or, as for a log written before
// that list was kept, only the program's entry.
TEST(Reinstall, OneUninstallUndoesBothInstallsIntoTheSameFolder) {
  for (const bool inTheListOfLogs : {true, false}) {
    SCOPED_TRACE(inTheListOfLogs ? "a log of the list of logs" : "a log only the entry names");
    InstallTestRun run(demoLike());
    setOldType(run, "oldtype");
    ASSERT_EQ(run.install("answer OK\n"), exitcode::Done);
    if (!inTheListOfLogs) forgetLog(run.machine().platform(), kFolder + "UnInstall.VLQUninstall");
    // The second run replaces both files, the first named by its log again, the second not.
    ASSERT_EQ(
        run.install("click Command1(0)\nanswer Yes\nclick Command1(0)\nanswer No\nanswer OK\n"),
        exitcode::Done);
    EXPECT_EQ(run.messages().back().rfind("msgbox title=\"Installazione Completata\"", 0), 0u);
    const Lines second = run.log();
    EXPECT_EQ(second, (Lines{"d" + kFolder, "f" + kFolder + "ed.exe", "f" + kGroup + "Editor.lnk",
                             "f" + kDesktop + "Editor.lnk", ".abc/abcfileA",
                             "f" + kGroup + "UnInstall Demo.lnk", kUninstallKey + "\\",
                             "d" + kFolder + "Esempi\\", "f" + kFolder + "Esempi\\esempio.txt",
                             "d" + kGroup, ".abc/oldtype"}));
    // The earlier log was set aside and is gone again.
    EXPECT_FALSE(run.exists(kFolder + "UnInstall.precedente.VLQUninstall"));

    EXPECT_EQ(uninstallThroughTheEntry(run), exitcode::Done);
    for (const std::string& record : second)
      if (record.front() == 'd' || record.front() == 'f') {
        EXPECT_FALSE(run.exists(record.substr(1))) << record;
      }
    EXPECT_EQ(run.text(regroot::ClassesRoot, ".abc", ""), "oldtype");
    EXPECT_FALSE(run.text(regroot::LocalMachine, kUninstallKey, "UninstallString"));
  }
}

// A reinstall killed after it set the earlier log aside and began its own: the earlier records are
// in the side log, which the machine knows; the next reinstall merges both and carries them.
TEST(Reinstall, AKilledReinstallLosesNothingTheNextOneCarries) {
  struct Killed {};
  InstallTestRun run(demoLike());
  setOldType(run, "oldtype");
  ASSERT_EQ(run.install("answer OK\n"), exitcode::Done);
  {
    FaultyPlatform faulty(run.machine().platform(),
                          [&](const std::string& operation, const std::string& name) {
                            if (operation == "copyFile" && name == kFolder + "ed.exe")
                              throw Killed{};
                          });
    run.usePlatform(faulty.platform());
    EXPECT_THROW(run.install("click Command1(0)\nanswer Yes\n"), Killed);
  }
  EXPECT_TRUE(run.exists(kFolder + "UnInstall.precedente.VLQUninstall"));
  run.usePlatform(run.machine().platform());
  ASSERT_EQ(
      run.install("click Command1(0)\nanswer Yes\nclick Command1(0)\nanswer Yes\nanswer OK\n"),
      exitcode::Done);
  EXPECT_FALSE(run.exists(kFolder + "UnInstall.precedente.VLQUninstall"));
  const Lines log = run.log();
  EXPECT_EQ(log.back(), ".abc/oldtype");
  EXPECT_EQ(uninstallThroughTheEntry(run), exitcode::Done);
  EXPECT_FALSE(run.exists(kFolder));
  EXPECT_FALSE(run.exists(kGroup));
  EXPECT_EQ(run.text(regroot::ClassesRoot, ".abc", ""), "oldtype");
}

}  // namespace
}  // namespace vlq::test
