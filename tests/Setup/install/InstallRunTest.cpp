// Whole install runs: a small package and a script each, checked line by line in the uninstall log
// and in the machine afterwards.

#include <gtest/gtest.h>

#include <algorithm>

#include "Setup/Modulo1.h"
#include "Setup/install/F_File.h"
#include "Setup/install/FaultyFileSystem.h"
#include "Setup/install/InstallTestRun.h"
#include "common/ErrorModes.h"
#include "forms/Transcript.h"
#include "platform/ExitCodes.h"
#include "platform/FileSystem.h"
#include "platform/SharedNames.h"

namespace vlq::test {
namespace {

using Lines = std::vector<std::string>;

const std::string kLog = std::string(kProgramFolder) + "UnInstall.VLQUninstall";
const std::string kUninstallKey = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Demo";

// The last two records of every complete log, for a program named Demo in the group Gruppo.
Lines lastRecords(const std::string& group = "Gruppo") {
  return {"f" + std::string(kProgramsFolder) + (group.empty() ? "" : "\\" + group) +
              "\\UnInstall Demo.lnk",
          kUninstallKey + "\\"};
}

template <typename Line>
std::vector<Line> concat(std::vector<Line> a, const std::vector<Line>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

const char* kCompletion = "answer OK\n";

// The last message of a run that could not make everything, naming what is missing, and how many
// more there are.
std::string incompleteMessage(const Lines& missing, int more = 0) {
  std::string text =
      "L'installazione è incompleta: non è stato possibile installare questi elementi:";
  for (const std::string& name : missing) text += "\r\n" + name;
  if (more > 0) text += "\r\ne altri " + std::to_string(more) + ".";
  text +=
      "\r\nLiberare spazio sul disco o chiudere i programmi che usano questi file, poi ripetere "
      "l'installazione.";
  return "msgbox title=\"Installazione incompleta\" text=" + forms::quoteForTranscript(text) +
         " style=0 answer=OK";
}

// The last progress captions of every run.
const Lines kLastCaptions = {"Aggiunte al Registro ...", "Installazione completata ..."};

// The progress captions of a run that copies the files with these numbers and makes no shortcut.
Lines copyingCaptions(const std::vector<int>& fileNumbers) {
  Lines captions;
  for (const int number : fileNumbers)
    captions.push_back("Sto copiando il file numero " + std::to_string(number + 1));
  return concat(captions, kLastCaptions);
}

TEST(InstallRun, APackageWithoutFilesInstallsAndRegistersTheUninstaller) {
  InstallPackage package;
  package.settings.ShortcutCount = "3";
  package.settings.ExtensionCount = "0";
  package.settings.RegistryEntryCount = "1";
  package.addFile(0, "a.txt", "p\\", 6, "A");  // FileCount 0: never copied
  package.files["Setup.l"] = "0,\"A\",\"\",\"\"\r\n";
  package.files["setup.r"] = "1,\"Software\\Demo\",\"Nome\",\"x\",0\r\n";
  InstallTestRun run(package);
  ASSERT_EQ(run.install(kCompletion), 0) << (run.failure ? run.failure->message : "");

  EXPECT_EQ(run.log(), concat({"d" + std::string(kProgramFolder)}, lastRecords()));
  EXPECT_FALSE(run.exists(std::string(kProgramFolder) + "a.txt"));
  EXPECT_EQ(run.file("C:\\WINDOWS\\Zapura.exe"), "MZ uninstaller");
  EXPECT_EQ(run.text(regroot::CurrentUser, "Software\\Demo", "Nome"), "x");

  // The summary, the last caption and the completion message.
  EXPECT_EQ(run.backdrop().T_R.text(),
            "Riassunto delle operazioni eseguite:\r\nCartella del programma: c:\\Programmi\\Demo\\"
            "\r\nNome Gruppo nel menu di Avvio: Gruppo\r\nFile da copiare: 0");
  EXPECT_TRUE(run.backdrop().Frame1.visible());
  EXPECT_EQ(run.backdrop().L_R.caption(), "Installazione completata ...");
  EXPECT_EQ(run.messages(),
            Lines{"msgbox title=\"Installazione Completata\" text=\"L'installazione è stata "
                  "completata con successo! Per disinstallare il programma scegliete 'UnInstall' "
                  "dal menu di avvio nella cartella Gruppo oppure dal Pannello di "
                  "Controllo/Installazione Applicazioni scegliete Demo 2.1\" style=0 answer=OK"});

  // The uninstaller's file type and the uninstall entry.
  const struct {
    RegKey root;
    std::string key, name, data;
  } values[] = {
      {regroot::ClassesRoot, ".VLQUninstall", "", "VLQUninstall"},
      {regroot::ClassesRoot, "VLQUninstall", "", "Informazioni Sull'Installazione"},
      {regroot::ClassesRoot, "VLQUninstall\\DefaultIcon", "", "C:\\WINDOWS\\Zapura.exe,0"},
      {regroot::ClassesRoot, "VLQUninstall\\Shell", "", "Disinstalla"},
      {regroot::ClassesRoot, "VLQUninstall\\Shell\\Disinstalla\\command", "",
       "C:\\WINDOWS\\Zapura.exe %1"},
      {regroot::LocalMachine, kUninstallKey, "UninstallString",
       "C:\\WINDOWS\\Zapura.exe c:\\Programmi\\Demo\\UnInstall.VLQUninstall"},
      {regroot::LocalMachine, kUninstallKey, "DisplayName", "Demo 2.1"},
  };
  for (const auto& v : values) EXPECT_EQ(run.text(v.root, v.key, v.name), v.data) << v.key;
}

// The entry in the list of programs beside its command and name: the version, the icon (the first
// program a shortcut starts, else the uninstaller), the folder, the KiB of the files copied rounded
// up, no Modify and no Repair button, and the command without a person. The log names the key
// alone.
TEST(InstallRun, TheEntryShowsWhatTheListOfProgramsShows) {
  const std::string pf = kProgramFolder;
  const std::string zapura = "C:\\WINDOWS\\Zapura.exe";
  const struct {
    std::string name, fileCount, shortcuts, icon;
    uint32_t kib;
  } cases[] = {
      {"a shortcut to a program after one to a text", "1",
       "0,\"Testo\",\"\",\"\"\r\n1,\"Prog\",\"\",\"\"\r\n", pf + "prog.EXE", 3},
      {"shortcuts to no program", "1", "0,\"Testo\",\"\",\"\"\r\n", zapura, 3},
      {"no files copied", "0", "", zapura, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    InstallPackage package;
    package.settings.FileCount = c.fileCount;
    package.settings.ShortcutCount = c.shortcuts.empty() ? "0" : "1";
    package.addFile(0, "a.txt", "p\\", 6, std::string(1500, 'a'));
    package.addFile(1, "prog.EXE", "p\\", 6, std::string(549, 'p'));
    package.files["Setup.l"] = c.shortcuts;
    InstallTestRun run(package);
    ASSERT_EQ(run.install(kCompletion), 0) << (run.failure ? run.failure->message : "");
    const struct {
      std::string name, text;
    } texts[] = {
        {"DisplayVersion", "2.1"},
        {"DisplayIcon", c.icon},
        {"InstallLocation", pf},
        {"QuietUninstallString", zapura + " /S " + kLog},
    };
    for (const auto& t : texts)
      EXPECT_EQ(run.text(regroot::LocalMachine, kUninstallKey, t.name), t.text) << t.name;
    const auto dword = [](uint32_t n) {
      return std::make_pair(regtype::Dword, std::string{static_cast<char>(n), 0, 0, 0});
    };
    EXPECT_EQ(run.value(regroot::LocalMachine, kUninstallKey, "EstimatedSize"), dword(c.kib));
    for (const char* name : {"NoModify", "NoRepair"})
      EXPECT_EQ(run.value(regroot::LocalMachine, kUninstallKey, name), dword(1)) << name;
    const Lines log = run.log();
    EXPECT_EQ(std::count_if(log.begin(), log.end(),
                            [](const std::string& line) { return line.starts_with("Software"); }),
              1);
    EXPECT_EQ(log.back(), kUninstallKey + "\\");
  }
}

TEST(InstallRun, TheInstallTypeChoosesTheFileKinds) {
  const struct {
    std::string typeCount;
    int option;  // -1: the install-type page is not touched
    std::string installed;
  } cases[] = {{"0", -1, "0246"}, {"2", 0, "0246"}, {"2", 1, "1256"}, {"2", 3, "3456"}};
  for (const auto& c : cases) {
    SCOPED_TRACE("install types " + c.typeCount + ", option " + std::to_string(c.option));
    InstallPackage package;
    package.settings.InstallTypeCount = c.typeCount;
    package.settings.FileCount = "1";
    for (int kind = 0; kind <= 7; ++kind)
      package.addFile(kind, "k" + std::to_string(kind), "p\\", kind, std::to_string(kind));
    InstallTestRun run(package);
    ASSERT_EQ(run.install(kCompletion, c.option), 0);
    Lines expected = {"d" + std::string(kProgramFolder)};
    std::vector<int> numbers;
    for (const char kind : c.installed) {
      numbers.push_back(kind - '0');
      expected.push_back("f" + std::string(kProgramFolder) + "k" + kind);
      EXPECT_EQ(run.file(std::string(kProgramFolder) + "k" + kind), std::string(1, kind));
    }
    EXPECT_EQ(run.log(), concat(expected, lastRecords()));
    // A kind that is not installed leaves no trace, not even a caption.
    EXPECT_EQ(run.captions(), copyingCaptions(numbers));
    for (int kind = 0; kind <= 7; ++kind) {
      if (c.installed.find(char('0' + kind)) == std::string::npos) {
        EXPECT_FALSE(run.exists(std::string(kProgramFolder) + "k" + std::to_string(kind)));
      }
    }
  }
}

TEST(InstallRun, DestinationsFoldersAndRecords) {
  InstallPackage package;
  package.settings.DefaultFolderName = "\"Studio\\Editor\"";
  package.settings.FileCount = "1";
  package.addFile(0, "prog.exe", "p\\", 6, "P");
  package.addFile(1, "dati.txt", "p\\Dati\\Sotto\\", 6, "D");
  package.addFile(2, "altro.txt", "p\\Dati\\", 6, "E");
  package.addFile(3, "lib.dll", "s\\", 6, "S");
  package.addFile(4, "extra.dll", "s\\Extra\\", 6, "X");
  package.addFile(5, "win.ini", "w\\", 6, "W");
  package.addFile(6, "font.ttf", "f\\", 6, "F");
  package.addFile(12, "root.txt", "r\\", 6, "R");
  InstallTestRun run(package);
  ASSERT_EQ(run.install(kCompletion), 0);

  const std::string pf = "c:\\Programmi\\Studio\\Editor\\";
  EXPECT_EQ(run.log(pf), concat({"dc:\\Programmi\\Studio\\", "d" + pf, "f" + pf + "prog.exe",
                                 "d" + pf + "Dati\\", "d" + pf + "Dati\\Sotto\\",
                                 "f" + pf + "Dati\\Sotto\\dati.txt", "f" + pf + "Dati\\altro.txt",
                                 "dC:\\WINDOWS\\SYSTEM\\Extra\\",
                                 "fC:\\WINDOWS\\SYSTEM\\Extra\\extra.dll", "fc:\\root.txt"},
                                lastRecords()));
  for (const auto& [path, bytes] :
       std::vector<std::pair<std::string, std::string>>{{pf + "Dati\\Sotto\\dati.txt", "D"},
                                                        {"C:\\WINDOWS\\SYSTEM\\lib.dll", "S"},
                                                        {"C:\\WINDOWS\\win.ini", "W"},
                                                        {"C:\\WINDOWS\\FONTS\\font.ttf", "F"},
                                                        {"C:\\root.txt", "R"}})
    EXPECT_EQ(run.file(path), bytes) << path;
  // File 12 is copied from "file 12.setup", with the caption of number 13 on the way.
  EXPECT_EQ(run.captions(), copyingCaptions({0, 1, 2, 3, 4, 5, 6, 12}));
  EXPECT_EQ(run.backdrop().T_R.text().substr(run.backdrop().T_R.text().rfind("\r\n") + 2),
            "File da copiare: 1");
}

// The host may hold back the captions of the progress panel while the run goes fast: a long copy's
// caption is painted before the copy starts, and each stage after the copying begins with the last
// caption of the one before it on the screen. A short copy asks for no paint.
TEST(InstallRun, ALongCopysCaptionIsPaintedBeforeItsCopy) {
  InstallPackage package;
  package.settings.FileCount = "1";
  package.addFile(0, "a.txt", "p\\", 6, "A");
  package.addFile(1, "lungo.dat", "p\\", 6, std::string(kLongCopyBytes, 'x'));
  package.addFile(2, "c.txt", "p\\", 6, "C");
  InstallTestRun run(package);
  ASSERT_EQ(run.install(kCompletion), 0) << (run.failure ? run.failure->message : "");

  const std::string panel = "F_Principale L_R ";
  const std::string longCopy = forms::quoteForTranscript("Sto copiando il file numero 2");
  const Lines& lines = run.transcript();
  const auto caption = std::find(lines.begin(), lines.end(), "caption " + panel + longCopy);
  ASSERT_NE(caption, lines.end());
  ASSERT_NE(caption + 1, lines.end());
  EXPECT_EQ(caption[1], "paint " + panel + longCopy);
  EXPECT_EQ(run.transcriptLines("paint "),
            (Lines{"paint " + panel + longCopy,
                   "paint " + panel + forms::quoteForTranscript("Sto copiando il file numero 3"),
                   "paint " + panel + forms::quoteForTranscript("Aggiunte al Registro ...")}));
  EXPECT_EQ(run.file(std::string(kProgramFolder) + "lungo.dat").size(), kLongCopyBytes);
}

TEST(InstallRun, ExistingTargetsFollowTheDialogAndTheQuestion) {
  const std::string question =
      "msgbox title=\"C:\\\\WINDOWS\\\\%s\" text=\"Volete che il file venga disinstallato quando "
      "verrà disinstallato Demo? Se si tratta di un file che potrebbe essere necessario per altri "
      "programmi o del quale non si conosca l'utilizzo si consiglia di rispondere no.\" style=36 "
      "answer=%s";
  const auto questionFor = [&](const std::string& name, const std::string& answer) {
    std::string line = question;
    line.replace(line.find("%s"), 2, name);
    line.replace(line.find("%s"), 2, answer);
    return line;
  };
  const std::string windows = "C:\\WINDOWS\\";
  const std::string pf = kProgramFolder;
  const struct {
    std::string name, destination, answers;  // destination: the code of both files
    Lines expectedRecords;
    std::string a, b;  // the bytes of a.dll and b.dll afterwards
    int dialogs;
  } cases[] = {
      {"overwrite, yes",
       "w\\",
       "click Command1(0)\nanswer Yes\nclick Command1(0)\nanswer No\n",
       {"f" + windows + "a.dll"},
       "new a",
       "new b",
       2},
      {"do not overwrite",
       "w\\",
       "click Command1(2)\nclick Command1(2)\n",
       {},
       "old a",
       "old b",
       2},
      {"overwrite all",
       "w\\",
       "click Command1(1)\nanswer No\nanswer Yes\n",
       {"f" + windows + "b.dll"},
       "new a",
       "new b",
       1},
      // A program file, named by the log when new, is not named once the question is answered No.
      {"program files replaced, yes and no",
       "p\\",
       "click Command1(0)\nanswer Yes\nclick Command1(0)\nanswer No\n",
       {"f" + pf + "a.dll"},
       "new a",
       "new b",
       2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    InstallPackage package;
    package.settings.FileCount = "2";
    package.addFile(0, "a.dll", c.destination, 6, "new a");
    package.addFile(1, "b.dll", c.destination, 6, "new b");
    InstallTestRun run(package);
    const std::string folder = c.destination == "p\\" ? pf : windows;
    run.machine().writeFile(folder + "a.dll", "old a");
    run.machine().writeFile(folder + "b.dll", "old b");
    ASSERT_EQ(run.install(c.answers + kCompletion), 0) << (run.failure ? run.failure->message : "");
    EXPECT_EQ(run.log(), concat(concat({"d" + pf}, c.expectedRecords), lastRecords()));
    EXPECT_EQ(run.file(folder + "a.dll"), c.a);
    EXPECT_EQ(run.file(folder + "b.dll"), c.b);
    EXPECT_EQ(static_cast<int>(run.transcriptLines("show F_File modal").size()), c.dialogs);
    const Lines messages = run.messages();
    if (c.name == "overwrite all") {
      EXPECT_EQ(Lines(messages.begin(), messages.end() - 1),
                (Lines{questionFor("a.dll", "No"), questionFor("b.dll", "Yes")}));
    }
  }
}

TEST(InstallRun, TheDialogShowsBothFiles) {
  InstallPackage package;
  package.settings.FileCount = "1";
  package.addFile(0, "a.dll", "w\\", 6, "");
  InstallTestRun run(package);
  const std::string target = "C:\\WINDOWS\\a.dll";
  const std::string source = std::string(kPackageDir) + "file 0.setup";
  run.machine().writeFile(target, std::string(1234567, 'x'));
  FileSystem& files = run.machine().platform().fileSystem;
  files.setAttributes(source, fileattr::ReadOnly | fileattr::Hidden);
  ASSERT_EQ(run.install("click Command1(0)\nanswer Yes\n" + std::string(kCompletion)), 0);

  const F_File* dialog = run.program().overwriteDialog();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->caption(), target);
  System& system = run.machine().platform().system;
  // The existing file as it was when the dialog showed it (the copy changed it since).
  EXPECT_EQ(dialog->T(0).text().substr(dialog->T(0).text().find("\r\n")),
            "\r\nGrandezza File: 1.234.567 Byte\r\nFile Archivio");
  EXPECT_EQ(dialog->T(1).text(),
            "Ultima Modifica: " + system.generalDate(files.lastWriteTime(source)) +
                "\r\nGrandezza File:  Byte\r\nFile Nascosto\r\nFile di Sola "
                "Lettura");
  EXPECT_EQ(run.file(target), "");
  EXPECT_EQ(run.state().OverwriteMode, 0);
}

// A record that the file list or the shortcut list does not allow: the list's error message ends
// the run with what was done so far; nothing of the later stages happens.
TEST(InstallRun, AListErrorEndsTheRunWithWhatWasDone) {
  const std::string pf = kProgramFolder;
  const std::string programs = kProgramsFolder;
  const struct {
    std::string name, fileList, shortcutList;  // shortcutList empty: no shortcut stage
    std::string list;                          // the list that the error message names
    Lines log;
    std::string made, notMade;  // a file the run made, and one it did not
  } cases[] = {
      // The destination code "P\" is not known: a.txt is copied, c.txt is not.
      {"file list",
       "0,\"a.txt\",\"p\\\",6\r\n1,\"b.txt\",\"P\\\",6\r\n2,\"c.txt\",\"p\\\",6\r\n",
       "",
       "setup.f",
       {"d" + pf, "f" + pf + "a.txt"},
       pf + "a.txt",
       pf + "c.txt"},
      // A location code that names no special folder. The empty group puts the first shortcut
      // into the Programs folder, which exists: no folder record.
      {"shortcut list, location D",
       "0,\"prog.exe\",\"p\\\",6\r\n",
       "0,\"Primo\",\"\",\"\"\r\n0,\"Secondo\",\"\",\"D\"\r\n",
       "setup.l",
       {"d" + pf, "f" + pf + "prog.exe", "f" + programs + "\\Primo.lnk"},
       programs + "\\Primo.lnk",
       programs + "\\Secondo.lnk"},
      {"shortcut list, location x",
       "0,\"prog.exe\",\"p\\\",6\r\n",
       "0,\"Primo\",\"\",\"\"\r\n0,\"Secondo\",\"\",\"x\"\r\n",
       "setup.l",
       {"d" + pf, "f" + pf + "prog.exe", "f" + programs + "\\Primo.lnk"},
       programs + "\\Primo.lnk",
       programs + "\\Secondo.lnk"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    InstallPackage package;
    package.settings.FileCount = "1";
    package.settings.RegistryEntryCount = "1";
    package.files["setup.r"] = "1,\"Software\\Demo\",\"Nome\",\"x\",0\r\n";
    package.files["Setup.f"] = c.fileList;
    for (const char* data : {"file 0.setup", "file 1.setup", "file 2.setup"})
      package.files[data] = "D";
    if (!c.shortcutList.empty()) {
      package.settings.ShortcutCount = "1";
      package.settings.DefaultGroupName = "\"\"";
      package.files["Setup.l"] = c.shortcutList;
    }
    InstallTestRun run(package);
    EXPECT_EQ(run.install("answer OK\n"), exitcode::PackageError);
    EXPECT_EQ(
        run.messages(),
        Lines{"msgbox title=\"Setup\" text=\"Errore nel file " + c.list +
              ". Contattare il fornitore per una nuova copia del Setup\" style=16 answer=OK"});
    EXPECT_EQ(run.log(), c.log);
    EXPECT_TRUE(run.exists(c.made));
    EXPECT_FALSE(run.exists(c.notMade));
    EXPECT_FALSE(run.exists("C:\\WINDOWS\\Zapura.exe"));
    EXPECT_EQ(run.text(regroot::CurrentUser, "Software\\Demo", "Nome"), std::nullopt);
  }
}

TEST(InstallRun, ShortcutsGoToTheGroupAndTheSpecialFolders) {
  const std::string pf = kProgramFolder;
  const std::string programs = kProgramsFolder;
  const std::string tools = programs + "\\Tools\\Editor";
  using Made = std::vector<std::pair<std::string, std::string>>;  // name and target
  const struct {
    std::string name, groupSetting, group;  // the group as setup.in1 gives it and as it is used
    std::string moreFiles, shortcutList;    // moreFiles: Setup.f records after the first two
    std::string pathless;  // a special folder whose Shell Folders path is made empty first
    Lines records;         // between the first file's record and the last two
    Made shortcuts;        // asked of the shell, the uninstall shortcut left out
  } cases[] = {
      {"the group and the special folders",
       "\"\\Tools\\Editor\\\"",
       "Tools\\Editor",
       "",
       "0,\"Editor\",\"/a\",\"\"\r\n"
       "1,\"Mini\",\"\",\"\"\r\n"
       "9,\"Nessuno\",\"\",\"\"\r\n"  // names no file of the list
       "0,\"Editor\",\"/d\",\"d\"\r\n"
       "0,\"Leggimi\",\"\",\"\"\r\n",
       "",
       {"d" + programs + "\\Tools\\", "d" + tools + "\\", "f" + tools + "\\Editor.lnk",
        "fC:\\WINDOWS\\Desktop\\Editor.lnk", "f" + tools + "\\Leggimi.lnk"},
       {{"Editor", pf + "prog.exe"}, {"Editor", pf + "prog.exe"}, {"Leggimi", pf + "prog.exe"}}},
      // The shortcuts, the uninstall one too, go into the Programs folder itself.
      {"an empty group",
       "\"\"",
       "",
       "",
       "0,\"Editor\",\"\",\"\"\r\n",
       "",
       {"f" + programs + "\\Editor.lnk"},
       {{"Editor", pf + "prog.exe"}}},
      // No shortcut, no caption and no record for it; the next shortcut is the first one made.
      {"a special folder without a path",
       "\"Gruppo\"",
       "Gruppo",
       "",
       "0,\"Editor\",\"\",\"d\"\r\n0,\"Leggimi\",\"\",\"\"\r\n",
       "Desktop",
       {"d" + programs + "\\Gruppo\\", "f" + programs + "\\Gruppo\\Leggimi.lnk"},
       {{"Leggimi", pf + "prog.exe"}}},
      // Both records are copied; a shortcut starts the first one.
      {"a FileNumber used twice",
       "\"Gruppo\"",
       "Gruppo",
       "0,\"altro.exe\",\"p\\Altro\\\",6\r\n",
       "0,\"Editor\",\"\",\"\"\r\n",
       "",
       {"d" + pf + "Altro\\", "f" + pf + "Altro\\altro.exe", "d" + programs + "\\Gruppo\\",
        "f" + programs + "\\Gruppo\\Editor.lnk"},
       {{"Editor", pf + "prog.exe"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    InstallPackage package;
    package.settings.FileCount = "1";
    package.settings.ShortcutCount = "1";  // only switches the stage on
    package.settings.InstallTypeCount = "2";
    package.settings.DefaultGroupName = c.groupSetting;
    package.addFile(0, "prog.exe", "p\\", 6, "P");
    package.addFile(1, "mini.exe", "p\\", 1, "M");  // not installed with the first type
    package.files["Setup.f"] += c.moreFiles;
    package.files["Setup.l"] = c.shortcutList;
    InstallTestRun run(package);
    if (!c.pathless.empty())
      SetRegistryValue(run.machine().platform().registry, regroot::CurrentUser, kShellFoldersKey,
                       c.pathless, "", regtype::Sz);
    // A shortcut whose special folder has no path is not made, and the run says so.
    ASSERT_EQ(run.install(kCompletion, 0),
              c.pathless.empty() ? exitcode::Done : exitcode::DoneWithFailures);
    if (!c.pathless.empty()) {
      ASSERT_FALSE(run.messages().empty());
      EXPECT_NE(run.messages().back().find("title=\"Installazione incompleta\""),
                std::string::npos);
    }

    EXPECT_EQ(run.wizard().T_NomeGruppo.text(), c.group);
    const Lines log = run.log();
    EXPECT_EQ(log,
              concat(concat({"d" + pf, "f" + pf + "prog.exe"}, c.records), lastRecords(c.group)));
    for (const std::string& record : log) {
      if (record.ends_with(".lnk")) {
        EXPECT_TRUE(run.exists(record.substr(1))) << record;
      }
    }
    EXPECT_FALSE(run.exists(tools + "\\Mini.lnk"));  // mini.exe is not installed
    Made made;
    for (const ShortcutRequest& request : run.machine().shortcutsMade())
      made.emplace_back(request.name, request.target);
    EXPECT_EQ(made, concat(c.shortcuts, {{"UnInstall Demo", pf + "UnInstall.VLQUninstall"}}));
    // The copying caption of file 0 (once, when two records have the number), then one caption
    // per shortcut made, numbered from 1.
    Lines captions = {"Sto copiando il file numero 1"};
    for (std::size_t n = 1; n <= c.shortcuts.size(); ++n)
      captions.push_back("Creo il collegamento numero " + std::to_string(n));
    const std::string last =
        c.pathless.empty() ? "Installazione completata ..." : "Installazione incompleta ...";
    EXPECT_EQ(run.captions(), concat(captions, {"Aggiunte al Registro ...", last}));
    EXPECT_EQ(run.backdrop().L_R.caption(), last);
  }
}

TEST(InstallRun, AssociationsLogTheEarlierType) {
  InstallPackage package;
  package.settings.FileCount = "1";
  package.settings.ExtensionCount = "4";
  package.settings.InstallTypeCount = "2";
  package.addFile(0, "ed.exe", "p\\Mio Editor\\", 6, "E");
  package.addFile(1, "mini.exe", "p\\", 1, "M");
  package.files["setup.es"] =
      "0,\".abc\",\"Documento\",2,6,\"Apri\",\"%1\",\"\",\"\",\"Stampa\",\"/p %1\"\r\n"
      "0,\".new\",\"Nuovo\",0,\"06\",\"\",\"\",\"\",\"\",\"\",\"\"\r\n"
      "1,\".abc\",\"Minimo\",0,0,\"Modifica\",\"\",\"\",\"\",\"\",\"\"\r\n"
      "0,\".off\",\"Spento\",0,0,\"Apri\",\"\",\"\",\"\",\"\",\"\"\r\n";
  for (const bool noExtensions : {false, true}) {
    SCOPED_TRACE(noExtensions ? "no extension" : "every extension but .off");
    InstallTestRun run(package);
    Registry& registry = run.machine().platform().registry;
    CreateRegistryKey(registry, ".abc", regroot::ClassesRoot);
    SetRegistryValue(registry, regroot::ClassesRoot, ".abc", "", "oldtype", regtype::Sz);
    ASSERT_EQ(run.run("key Enter\nkey Enter\nkey Enter\n"
                      "pick ListEstensioni \".off\"\nclick O_Est(1)\n" +
                      std::string(noExtensions ? "check Ch_NoEstensioni\n" : "") +
                      "key Enter\nkey Enter\nanswer OK\n"),
              0)
        << (run.failure ? run.failure->message : "");
    const std::string pf = kProgramFolder;
    const Lines files = {"d" + pf, "d" + pf + "Mio Editor\\", "f" + pf + "Mio Editor\\ed.exe"};
    const RegKey cr = regroot::ClassesRoot;
    if (noExtensions) {
      EXPECT_EQ(run.log(), concat(files, lastRecords()));
      EXPECT_EQ(run.text(cr, ".abc", ""), "oldtype");
      EXPECT_EQ(run.text(cr, ".new", ""), std::nullopt);
      continue;
    }
    EXPECT_EQ(run.log(), concat(concat(files, {".abc/oldtype"}), lastRecords()));
    const std::string target = pf + "Mio Editor\\ed.exe";
    const struct {
      std::string key, name;
      std::optional<std::string> data;
    } values[] = {
        {".abc", "", "abcfileA"},
        {"abcfileA", "", "Documento"},
        {"abcfileA", "AlwaysShowExt", ""},
        {"abcfileA\\DefaultIcon", "", target + ",2"},
        {"abcfileA\\Shell", "", "Apri"},
        {"abcfileA\\Shell\\Apri\\command", "", "\"" + target + "\" %1"},
        {"abcfileA\\Shell\\Stampa\\command", "", "\"" + target + "\" /p %1"},
        {"abcfileA\\Shell\\Modifica\\command", "", std::nullopt},  // its file is not installed
        {".new", "", "newfileA"},
        {"newfileA\\DefaultIcon", "", target + ",0"},
        {"newfileA", "", std::nullopt},
        {"newfileA", "AlwaysShowExt", std::nullopt},
        {"newfileA\\Shell", "", std::nullopt},
        {".off", "", std::nullopt},
    };
    for (const auto& v : values) EXPECT_EQ(run.text(cr, v.key, v.name), v.data) << v.key;
    EXPECT_EQ(run.value(cr, "abcfileA", "AlwaysShowExt"),
              std::make_pair(regtype::Sz, std::string(1, '\0')));
  }
}

TEST(InstallRun, RegistryAdditionsOfEveryType) {
  InstallPackage package;
  package.settings.RegistryEntryCount = "1";
  package.files["setup.r"] =
      "2,\"Software\\Mio\\Editor\",\"Percorso\",\"C:\\Editor\",0\r\n"
      "\"1\",\"Software\\Mio\",\"Dieci\",10,\"1\"\r\n"
      "1,\"Software\\Mio\",\"Tre\",258,2\r\n"
      "4,\"Software\\Mio\",\"\",\"predefinito\",0\r\n"
      "1,\"Software\\Mio\",\"NonNumero\",\"abc\",1\r\n"
      "7,\"Software\\Fuori\",\"X\",\"y\",0\r\n"
      "1,\"Software\\Fuori\",\"Y\",\"y\",9\r\n"
      "1,\"Software\\Mio\",\"Tronco\"";
  InstallTestRun run(package);
  ASSERT_EQ(run.install(kCompletion), 0);
  using V = std::optional<std::pair<uint32_t, std::string>>;
  EXPECT_EQ(run.text(regroot::LocalMachine, "Software\\Mio\\Editor", "Percorso"), "C:\\Editor");
  EXPECT_EQ(run.value(regroot::CurrentUser, "Software\\Mio", "Dieci"),
            V({regtype::Dword, std::string("\x0A\0\0\0", 4)}));
  EXPECT_EQ(run.value(regroot::CurrentUser, "Software\\Mio", "Tre"),
            V({regtype::Binary, std::string("\x02\x01\0", 3)}));
  EXPECT_EQ(run.text(regroot::CurrentConfig, "Software\\Mio", ""), "predefinito");
  EXPECT_EQ(run.value(regroot::CurrentUser, "Software\\Mio", "NonNumero"), std::nullopt);
  EXPECT_EQ(run.value(regroot::CurrentUser, "Software\\Fuori", "Y"), std::nullopt);
  EXPECT_EQ(run.value(regroot::CurrentUser, "Software\\Mio", "Tronco"), std::nullopt);
  // The log names none of them.
  EXPECT_EQ(run.log(), concat({"d" + std::string(kProgramFolder)}, lastRecords()));
}

TEST(InstallRun, TheRestartQuestion) {
  for (const std::string answer : {"Yes", "No"}) {
    InstallPackage package;
    package.settings.OfferRestart = "1";
    InstallTestRun run(package);
    ASSERT_EQ(run.install("answer OK\nanswer " + answer + "\n"), 0);
    EXPECT_EQ(run.messages().back(),
              "msgbox title=\"Riavvio il sistema?\" text=\"Il programma installato potrebbe avere "
              "bisogno che Windows venga riavviato. Riavvio ora?\" style=4 answer=" +
                  answer);
    EXPECT_EQ(run.machine().restartsRequested(), answer == "Yes" ? 1 : 0);
  }
}

TEST(InstallRun, InstallingTwiceReplacesTheLogAndLogsTheFirstType) {
  InstallPackage package;
  package.settings.FileCount = "1";
  package.settings.ExtensionCount = "1";
  package.addFile(0, "ed.exe", "p\\", 6, "E");
  package.files["setup.es"] =
      "0,\".abc\",\"Documento\",0,0,\"Apri\",\"%1\",\"\",\"\",\"\",\"\"\r\n";
  InstallTestRun run(package);
  ASSERT_EQ(run.install(kCompletion), 0);
  const std::string pf = kProgramFolder;
  EXPECT_EQ(run.log(), concat({"d" + pf, "f" + pf + "ed.exe"}, lastRecords()));
  // The second run finds the file there: overwritten, and named by the log as the user says.
  ASSERT_EQ(run.install("click Command1(0)\nanswer Yes\n" + std::string(kCompletion)), 0);
  EXPECT_EQ(run.log(), concat({"d" + pf, "f" + pf + "ed.exe", ".abc/abcfileA"}, lastRecords()));
}

// A step that fails is abandoned and the next one runs; the run then ends with the message naming
// what it could not make, and DoneWithFailures.
TEST(InstallRun, AFailingStepIsAbandonedAndTheNextOneRuns) {
  InstallPackage package;
  package.settings.FileCount = "1";
  package.addFile(0, "a.txt", "p\\", 6, "A");
  package.addFile(1, "b.txt", "p\\", 6, "B");
  package.addFile(2, "c.dll", "w\\", 6, "C");
  const std::string pf = kProgramFolder;
  const std::string zapura = "C:\\WINDOWS\\Zapura.exe";
  const struct {
    std::string name, operation, path;
    Lines log;
    Lines missing;  // what the last message names; none: the run completed
  } cases[] = {
      // A new file's record comes before its copy, which fails: the record names a file that is
      // not there (the uninstaller passes over it); the next file follows.
      {"copy",
       "copyFile",
       pf + "a.txt",
       concat({"d" + pf, "f" + pf + "a.txt", "f" + pf + "b.txt"}, lastRecords()),
       {pf + "a.txt"}},
      // The uninstaller's copy fails and none is there: its file type and the uninstall entry
      // (with its record) would name a missing program, and are not made.
      {"uninstaller",
       "copyFile",
       zapura,
       {"d" + pf, "f" + pf + "a.txt", "f" + pf + "b.txt", lastRecords()[0]},
       {zapura, "HKEY_LOCAL_MACHINE\\" + kUninstallKey}},
      // The data of an existing file cannot be read: no dialog and no question, the copy is tried
      // at once with the destination's flag (w\ names no record).
      {"dialog",
       "lastWriteTime",
       "C:\\WINDOWS\\c.dll",
       concat({"d" + pf, "f" + pf + "a.txt", "f" + pf + "b.txt"}, lastRecords()),
       {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    InstallTestRun run(package);
    run.machine().writeFile("C:\\WINDOWS\\c.dll", "old");
    FaultyMachine faulty(run, [&](const std::string& operation, const std::string& path) {
      if (operation == c.operation && path == c.path) throw PlatformError(32, "in use: " + path);
    });
    // The existing c.dll is overwritten, not named by the log.
    const bool dialog = c.name != "dialog";
    ASSERT_EQ(
        run.install((dialog ? "click Command1(0)\nanswer No\n" : "") + std::string(kCompletion)),
        c.missing.empty() ? exitcode::Done : exitcode::DoneWithFailures)
        << (run.failure ? run.failure->message : "");
    const Lines messages = run.messages();
    ASSERT_EQ(messages.size(), dialog ? 2u : 1u);
    if (!c.missing.empty()) {
      EXPECT_EQ(messages.back(), incompleteMessage(c.missing)) << messages.back();
    }
    EXPECT_EQ(run.log(), c.log);
    EXPECT_EQ(run.exists(pf + "a.txt"), c.name != "copy");
    EXPECT_EQ(run.file("C:\\WINDOWS\\c.dll"), "C");
    EXPECT_EQ(run.text(regroot::LocalMachine, kUninstallKey, "UninstallString").has_value(),
              c.name != "uninstaller");
    EXPECT_EQ(run.exists(zapura), c.name != "uninstaller");
  }
}

TEST(InstallRun, AProgrammingErrorEndsTheRunNamingIt) {
  InstallPackage package;
  package.settings.FileCount = "1";
  package.addFile(0, "a.txt", "p\\", 6, "A");
  package.addFile(1, "b.txt", "p\\", 6, "B");
  package.addFile(2, "c.txt", "p\\", 6, "C");
  InstallTestRun run(package);
  const std::string pf = kProgramFolder;
  FaultyMachine faulty(run, [&](const std::string& operation, const std::string& path) {
    if (operation == "copyFile" && path == pf + "b.txt") throw std::logic_error("a broken rule");
  });
  EXPECT_EQ(run.install("answer OK\n"), SetupProgram::kProgramFault);
  ASSERT_EQ(run.messages().size(), 1u);
  EXPECT_NE(run.messages()[0].find("Contattare il produttore del programma per una copia "
                                   "aggiornata del SetUp.\\r\\n\\r\\n(a broken rule)"),
            std::string::npos)
      << run.messages()[0];
  // The log keeps what was written, b.txt's record (written before its copy) the last; nothing
  // after the fault ran.
  EXPECT_EQ(run.log(), (Lines{"d" + pf, "f" + pf + "a.txt", "f" + pf + "b.txt"}));
  EXPECT_FALSE(run.exists(pf + "b.txt"));
  EXPECT_FALSE(run.exists(pf + "c.txt"));
  EXPECT_FALSE(run.exists("C:\\WINDOWS\\Zapura.exe"));
}

}  // namespace
}  // namespace vlq::test
