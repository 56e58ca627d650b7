// The whole install of the sample package by the real setup.exe on the Wine machine: a script walks
// the wizard to the install and answers what the run asks; then the machine is read back through
// the real API: every file byte for byte, the shortcuts through IShellLinkA, the registry values
// through RegQueryValueExA, and the uninstall log line by line. A second install onto the same
// folder asks, file by file, through the overwrite dialog. Each test starts and ends with a machine
// cleared of what the install makes.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "e2e/SetupRun.h"
#include "e2e/WineMachine.h"
#include "forms/Transcript.h"
#include "platform/Ansi.h"

namespace vlq::e2e {
namespace {

using Lines = std::vector<std::string>;
using forms::quoteForTranscript;

const std::string kGroup = "VLQ Demo Editor";
const std::string kUninstallKey =
    "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Demo Editor";
// The earlier file type of .txt, as a Windows machine has it.
const std::string kTextType = "txtfile";

// The walk of the demo run: the description, the contract accepted, the proposed folder (the
// quit question answered No on the way), the group renamed, the first install type "Completa",
// both extensions, the about box, then the summary's forward step. The run's answers follow.
const std::string kWalkToInstall =
    "key Enter\n"
    "click O_Accetto(0)\n"
    "key Enter\n"
    "key Escape\n"
    "answer No\n"
    "key Enter\n"
    "type T_NomeGruppo " +
    kGroup +
    "\n"
    "key Enter\n"
    "key Enter\n"
    "key Enter\n"
    "click Cm_About\n"
    "close\n"
    "key Enter\n";

// A file of the package installed with the first install type: its data file's number and its
// target.
struct InstalledFile {
  int number;
  std::string target;
};

// The folder where the wizard's folder list opens: c:\Programmi on an Italian Windows, else the
// system's folder for programs.
std::string proposedParentFolder() {
  if (folderExists("c:\\Programmi")) return "c:\\Programmi";
  const auto programFiles = registryValue(
      HKEY_LOCAL_MACHINE, "Software\\Microsoft\\Windows\\CurrentVersion", "ProgramFilesDir");
  return programFiles ? programFiles->data.c_str() : "";
}

// The machine's own folders, as the installer finds them; the program folder is the proposed one
// with the package's default folder name.
struct Folders {
  std::string program = proposedParentFolder() + "\\VLQ Demo\\";
  std::string windows = windowsFolder();
  std::string system = systemFolder();
  std::string fonts = shellFolder("Fonts") + "\\";
  std::string programs = shellFolder("Programs");
  std::string desktop = shellFolder("Desktop");
  std::string group = programs + "\\" + kGroup;
};

// Setup.f's records of kinds 0, 2, 4 and 6, in file order, at their destinations (the last one at
// the root of the program folder's drive).
std::vector<InstalledFile> installedFiles(const Folders& f) {
  return {{0, f.program + "demo.exe"},
          {1, f.program + "Leggimi.txt"},
          {2, f.program + "Esempi\\esempio.vdm"},
          {4, f.system + "vlqdemo.dll"},
          {5, f.windows + "vlqdemo.ini"},
          {6, f.fonts + "VLQDemo.ttf"},
          {7, f.program.substr(0, 3) + "vlqdemo.key"}};
}

// A shortcut: its link file and what it starts.
struct Shortcut {
  std::string link;
  LinkTarget target;
};

// Setup.l's shortcuts to files of the first install type, in file order (its "Demo Mini" starts a
// file of the second type), then the uninstall shortcut.
std::vector<Shortcut> shortcuts(const Folders& f) {
  return {{f.group + "\\Demo Editor.lnk", {f.program + "demo.exe", ""}},
          {f.group + "\\Leggimi.lnk", {f.program + "Leggimi.txt", ""}},
          {f.desktop + "\\Demo Editor.lnk", {f.program + "demo.exe", "/nuovo"}},
          {f.group + "\\UnInstall Demo Editor.lnk", {f.program + "UnInstall.VLQUninstall", ""}}};
}

// The log's records of the shortcuts, the association records between those of Setup.l and the
// uninstall shortcut's, and the uninstall entry's record: the end of every log of the package.
Lines lastRecords(const Folders& f, const Lines& associations) {
  const std::vector<Shortcut> all = shortcuts(f);
  Lines records;
  for (auto shortcut = all.begin(); shortcut + 1 != all.end(); ++shortcut)
    records.push_back("f" + shortcut->link);
  records.insert(records.end(), associations.begin(), associations.end());
  records.push_back("f" + all.back().link);
  records.push_back(kUninstallKey + "\\");
  return records;
}

std::string uninstallQuestion(const std::string& target, const std::string& answer) {
  return "msgbox title=" + quoteForTranscript(target) +
         " text=\"Volete che il file venga disinstallato quando verrà disinstallato Demo Editor? "
         "Se si tratta di un file che potrebbe essere necessario per altri programmi o del quale "
         "non si conosca l'utilizzo si consiglia di rispondere no.\" style=36 answer=" +
         answer;
}

// The message boxes of every run: the walk's quit question, answered No, and at the end the
// completion message.
const std::string kQuitQuestion =
    "msgbox title=\"Vuoi interrompere l'installazione di Demo Editor\" text=\"Sei sicuro di voler "
    "abbandonare l'installazione? In ogni caso non sono ancora stati copiati files nel sistema. "
    "Potrai riprendere l'installazione quando vorrai.\" style=4 answer=No";
const std::string kCompletion =
    "msgbox title=\"Installazione Completata\" text=\"L'installazione è stata completata con "
    "successo! Per disinstallare il programma scegliete 'UnInstall' dal menu di avvio nella "
    "cartella " +
    kGroup +
    " oppure dal Pannello di Controllo/Installazione Applicazioni scegliete Demo Editor "
    "1.00\" style=0 answer=OK";

Lines logLines(const std::string& path) {
  Lines lines;
  const std::optional<std::string> bytes = fileBytes(path);
  if (!bytes) return lines;
  for (std::size_t at = 0; at < bytes->size();) {
    const std::size_t end = bytes->find("\r\n", at);
    if (end == std::string::npos) {
      lines.push_back(bytes->substr(at) + " (no CR LF)");
      break;
    }
    lines.push_back(bytes->substr(at, end - at));
    at = end + 2;
  }
  return lines;
}

class InstallRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    removeInstall();
    textKeyExisted_ = registryKeyExists(HKEY_CLASSES_ROOT, ".txt");
    previousTextType_ = registryValue(HKEY_CLASSES_ROOT, ".txt", "");
    setRegistryText(HKEY_CLASSES_ROOT, ".txt", "", kTextType);
  }

  void TearDown() override {
    removeInstall();
    if (!textKeyExisted_)
      deleteRegistryKey(HKEY_CLASSES_ROOT, ".txt");
    else if (previousTextType_)
      setRegistryText(HKEY_CLASSES_ROOT, ".txt", "", previousTextType_->data.c_str());
    else
      deleteRegistryValue(HKEY_CLASSES_ROOT, ".txt", "");
  }

  // Everything that the install of the demo package makes, whatever the run reached.
  void removeInstall() const {
    for (const auto& file : installedFiles(f_)) removePath(file.target);
    for (const Shortcut& shortcut : shortcuts(f_)) removePath(shortcut.link);
    for (const std::string& path :
         {f_.program, f_.windows + "Zapura.exe", f_.system + "Guide VLQ", f_.group})
      removePath(path);
    for (const char* key : {".VLQUninstall", "VLQUninstall", ".vdm", "vdmfileA", "txtfileA"})
      deleteRegistryKey(HKEY_CLASSES_ROOT, key);
    deleteRegistryKey(HKEY_LOCAL_MACHINE, kUninstallKey);
    deleteRegistryKey(HKEY_LOCAL_MACHINE, "Software\\VLQ Demo");
    deleteRegistryKey(HKEY_CURRENT_USER, "Software\\VLQ Demo");
  }

  SetupResult install(SetupCase& run, const std::string& answers,
                      bool screenshotEveryStep = false) const {
    SetupResult result = run.run(kWalkToInstall + answers, screenshotEveryStep);
    EXPECT_FALSE(result.timedOut) << result.dump();
    EXPECT_EQ(result.exitCode, 0u) << result.dump();
    return result;
  }

  std::string packageFile(const SetupCase& run, int number) const {
    return fileBytes(run.folder() + "file " + std::to_string(number) + ".setup").value_or("?");
  }

  std::string log() const { return f_.program + "UnInstall.VLQUninstall"; }

  const Folders f_;
  bool textKeyExisted_ = false;
  std::optional<RegistryValue> previousTextType_;
};

TEST_F(InstallRunTest, InstallsTheDemoPackage) {
  SetupCase run("install-run");
  run.copyDemoPackage();
  const SetupResult result = install(run, "answer OK\n");
  EXPECT_EQ(result.linesStartingWith("msgbox "), (Lines{kQuitQuestion, kCompletion}))
      << result.dump();

  // Every file of the first install type, byte for byte; the others are not installed.
  for (const InstalledFile& file : installedFiles(f_))
    EXPECT_EQ(fileBytes(file.target), packageFile(run, file.number)) << file.target;
  EXPECT_EQ(fileBytes(f_.program + "demo-mini.exe"), std::nullopt);
  EXPECT_FALSE(folderExists(f_.system + "Guide VLQ"));
  EXPECT_EQ(fileBytes(f_.windows + "Zapura.exe"), fileBytes(run.folder() + "Un.e"));

  // The shortcuts, as the shell reads them back; the second type's "Demo Mini" is not made.
  for (const Shortcut& shortcut : shortcuts(f_)) {
    const std::optional<LinkTarget> read = readLink(shortcut.link);
    if (!read) {
      ADD_FAILURE() << "no shortcut " << shortcut.link;
      continue;
    }
    EXPECT_TRUE(equalsNoCase(read->path, shortcut.target.path))
        << shortcut.link << ": " << read->path;
    EXPECT_EQ(read->arguments, shortcut.target.arguments) << shortcut.link;
  }
  EXPECT_EQ(readLink(f_.group + "\\Demo Mini.lnk"), std::nullopt);

  // The registry: the uninstaller's file type, the uninstall entry, both associations (the row of
  // .vdm for the second install type is not applied) and the values of setup.r.
  const std::string exe = f_.program + "demo.exe";
  const std::string zapura = f_.windows + "Zapura.exe";
  const struct {
    HKEY root;
    std::string key, name;
    std::optional<RegistryValue> value;
  } values[] = {
      {HKEY_CLASSES_ROOT, ".VLQUninstall", "", textValue("VLQUninstall")},
      {HKEY_CLASSES_ROOT, "VLQUninstall", "", textValue("Informazioni Sull'Installazione")},
      {HKEY_CLASSES_ROOT, "VLQUninstall\\DefaultIcon", "", textValue(zapura + ",0")},
      {HKEY_CLASSES_ROOT, "VLQUninstall\\Shell", "", textValue("Disinstalla")},
      {HKEY_CLASSES_ROOT, "VLQUninstall\\Shell\\Disinstalla\\command", "",
       textValue(zapura + " %1")},
      {HKEY_LOCAL_MACHINE, kUninstallKey, "UninstallString", textValue(zapura + " " + log())},
      {HKEY_LOCAL_MACHINE, kUninstallKey, "DisplayName", textValue("Demo Editor 1.00")},
      {HKEY_CLASSES_ROOT, ".txt", "", textValue("txtfileA")},
      {HKEY_CLASSES_ROOT, "txtfileA", "", textValue("Documento di testo")},
      {HKEY_CLASSES_ROOT, "txtfileA", "AlwaysShowExt", std::nullopt},
      {HKEY_CLASSES_ROOT, "txtfileA\\DefaultIcon", "", textValue(exe + ",0")},
      {HKEY_CLASSES_ROOT, "txtfileA\\Shell", "", textValue("Modifica")},
      {HKEY_CLASSES_ROOT, "txtfileA\\Shell\\Modifica\\command", "",
       textValue("\"" + exe + "\" %1")},
      {HKEY_CLASSES_ROOT, ".vdm", "", textValue("vdmfileA")},
      {HKEY_CLASSES_ROOT, "vdmfileA", "", textValue("Documento Demo Editor")},
      {HKEY_CLASSES_ROOT, "vdmfileA", "AlwaysShowExt", textValue("")},
      {HKEY_CLASSES_ROOT, "vdmfileA\\DefaultIcon", "", textValue(exe + ",0")},
      {HKEY_CLASSES_ROOT, "vdmfileA\\Shell", "", textValue("Apri")},
      {HKEY_CLASSES_ROOT, "vdmfileA\\Shell\\Apri\\command", "", textValue("\"" + exe + "\" %1")},
      {HKEY_CLASSES_ROOT, "vdmfileA\\Shell\\Stampa\\command", "",
       textValue("\"" + exe + "\" /p %1")},
      {HKEY_CURRENT_USER, "Software\\VLQ Demo\\Demo Editor", "Versione", textValue("1.00")},
      {HKEY_CURRENT_USER, "Software\\VLQ Demo\\Demo Editor", "Avvii",
       RegistryValue{REG_DWORD, std::string(4, '\0')}},
      {HKEY_LOCAL_MACHINE, "Software\\VLQ Demo\\Demo Editor", "Firma",
       RegistryValue{REG_BINARY, std::string("\x02\x01\x00", 3)}},
  };
  for (const auto& v : values)
    EXPECT_EQ(registryValue(v.root, v.key, v.name), v.value) << v.key << " " << v.name;

  // The log: the program folder, the copies that are to go (the program folder's and the drive
  // root's), the group, the shortcuts with the replaced association of .txt, the uninstall entry.
  Lines records = {"d" + f_.program,
                   "f" + f_.program + "demo.exe",
                   "f" + f_.program + "Leggimi.txt",
                   "d" + f_.program + "Esempi\\",
                   "f" + f_.program + "Esempi\\esempio.vdm",
                   "f" + f_.program.substr(0, 3) + "vlqdemo.key",
                   "d" + f_.group + "\\"};
  for (const std::string& line : lastRecords(f_, {".txt/" + kTextType})) records.push_back(line);
  EXPECT_EQ(logLines(log()), records);
}

TEST_F(InstallRunTest, ASecondInstallAsksBeforeOverwritingEachFile) {
  SetupCase run("install-again");
  run.copyDemoPackage();
  install(run, "answer OK\n");
  ASSERT_FALSE(HasFailure());
  // A file changed since, so that its copy is seen to be replaced.
  const std::string readme = f_.program + "Leggimi.txt";
  std::ofstream(readme, std::ios::binary | std::ios::trunc) << "cambiato dall'utente";

  // Every target exists now: each is overwritten, and the answer to the question decides whether
  // it is to go at uninstall. The dialog of the changed file is photographed.
  const std::vector<InstalledFile> files = installedFiles(f_);
  const Lines replies = {"Yes", "No", "Yes", "Yes", "No", "No", "Yes"};
  ASSERT_EQ(replies.size(), files.size());
  std::string answers;
  for (std::size_t i = 0; i < files.size(); ++i)
    answers += std::string(files[i].target == readme ? "screenshot f-file\n" : "") +
               "click Command1(0)\nanswer " + replies[i] + "\n";
  const SetupResult result = install(run, answers + "answer OK\n", /*screenshotEveryStep=*/true);

  Lines captions, questions, records = {"d" + f_.program};
  for (std::size_t i = 0; i < files.size(); ++i) {
    captions.push_back("window F_File caption=" + quoteForTranscript(files[i].target));
    questions.push_back(uninstallQuestion(files[i].target, replies[i]));
    if (replies[i] == "Yes") records.push_back("f" + files[i].target);
    EXPECT_EQ(fileBytes(files[i].target), packageFile(run, files[i].number)) << files[i].target;
  }
  Lines shown;
  for (const std::string& line : result.linesStartingWith("window F_File "))
    shown.push_back(line.substr(0, line.rfind(" client=")));
  EXPECT_EQ(shown, captions) << result.dump();
  EXPECT_EQ(result.linesStartingWith("show F_File").size(), captions.size());
  EXPECT_EQ(result.linesStartingWith("unload F_File").size(), captions.size());
  questions.insert(questions.begin(), kQuitQuestion);
  questions.push_back(kCompletion);
  EXPECT_EQ(result.linesStartingWith("msgbox "), questions) << result.dump();

  // The folders exist already and get no records but the program folder's; the shortcuts and
  // both associations, each now replacing the first install's type, are logged again.
  for (const std::string& line : lastRecords(f_, {".txt/txtfileA", ".vdm/vdmfileA"}))
    records.push_back(line);
  EXPECT_EQ(logLines(log()), records);

  // The dialog on the screen over the progress panel, with its grey background, and the
  // completion message.
  const auto dialog = result.clientOf("F_File");
  ASSERT_TRUE(dialog) << result.dump();
  const Rgb grey =
      result.screenshot("f-file").pixel(dialog->left + 2, dialog->top + dialog->height - 2);
  EXPECT_TRUE(closeTo(grey, Rgb{192, 192, 192}, 0)) << describe(grey);
  int completionShots = 0;
  for (const auto& shot : std::filesystem::directory_iterator(result.screenshotFolder))
    if (shot.path().filename().string().ends_with("-msgbox-OK.bmp")) {
      ++completionShots;
      EXPECT_NO_THROW(BmpImage::load(shot.path().string()));
    }
  EXPECT_EQ(completionShots, 1);
}

}  // namespace
}  // namespace vlq::e2e
