// The whole install of the sample package by the real setup.exe on the Wine machine: a script walks
// the wizard to the install and answers what the run asks; then the machine is read back through
// the real API: every file byte for byte, the shortcuts through IShellLinkA, the registry values
// through RegQueryValueExA, and the uninstall log line by line. A second install onto the same
// folder asks, file by file, through the overwrite dialog. Each test starts and ends with a machine
// cleared of what the install makes.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "e2e/DemoInstall.h"
#include "forms/Transcript.h"
#include "platform/Ansi.h"

namespace vlq::e2e {
namespace {

using forms::quoteForTranscript;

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

class InstallRunTest : public DemoInstallTest {
 protected:
  std::string packageFile(const SetupCase& run, int number) const {
    return fileBytes(run.folder() + "file " + std::to_string(number) + ".setup").value_or("?");
  }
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
  // The entry's size: the KiB of the files installed, rounded up.
  std::size_t bytes = 0;
  for (const InstalledFile& file : installedFiles(f_))
    bytes += fileBytes(file.target).value_or("").size();
  const auto dword = [](std::size_t n) {
    std::string data(4, '\0');
    for (int i = 0; i < 4; ++i) data[i] = static_cast<char>(n >> (8 * i));
    return RegistryValue{REG_DWORD, data};
  };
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
      {HKEY_LOCAL_MACHINE, kUninstallKey, "DisplayVersion", textValue("1.00")},
      {HKEY_LOCAL_MACHINE, kUninstallKey, "DisplayIcon", textValue(exe)},
      {HKEY_LOCAL_MACHINE, kUninstallKey, "InstallLocation", textValue(f_.program)},
      {HKEY_LOCAL_MACHINE, kUninstallKey, "EstimatedSize", dword((bytes + 1023) / 1024)},
      {HKEY_LOCAL_MACHINE, kUninstallKey, "NoModify", dword(1)},
      {HKEY_LOCAL_MACHINE, kUninstallKey, "NoRepair", dword(1)},
      {HKEY_LOCAL_MACHINE, kUninstallKey, "QuietUninstallString",
       textValue(zapura + " /S " + log())},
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
  const Lines first = logLines(log());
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
  // both associations, each now replacing the first install's type, are logged again. Then come
  // the first log's records that the new one lacks, in their order: the files answered No, the
  // folders, and the type .txt had before the first install.
  for (const std::string& line : lastRecords(f_, {".txt/txtfileA", ".vdm/vdmfileA"}))
    records.push_back(line);
  const Lines own = records;
  for (const std::string& line : first)
    if (std::find(own.begin(), own.end(), line) == own.end()) records.push_back(line);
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

// The progress caption of every copied file is recorded in order, while the screen gets them at a
// human rate; a large file's caption is painted before its copy starts (no other caption can be
// painted in its place: the next one is set only after the copy), and the completion caption
// before the completion message.
TEST_F(InstallRunTest, EveryCaptionIsRecordedAndALargeFilesCaptionIsPaintedBeforeItsCopy) {
  SetupCase run("install-captions");
  run.copyDemoPackage();
  // Small files to the program folder, one of them large enough to be a long copy.
  constexpr int kFirst = 9, kCount = 300, kLarge = kFirst + 200;
  std::string list = fileBytes(run.folder() + "Setup.f").value_or("");
  for (int n = kFirst; n < kFirst + kCount; ++n) {
    list += std::to_string(n) + ",\"f" + std::to_string(n) + ".dat\",\"p\\Molti\\\",6\r\n";
    run.writeFile("file " + std::to_string(n) + ".setup",
                  std::string(n == kLarge ? 4 << 20 : 64, 'x'));
  }
  run.writeFile("Setup.f", list);
  const SetupResult result = install(run, "answer OK\n");

  const std::string copying = "F_Principale L_R \"Sto copiando il file numero ";
  Lines captions;
  for (const InstalledFile& file : installedFiles(f_))
    captions.push_back("caption " + copying + std::to_string(file.number + 1) + "\"");
  for (int n = kFirst; n < kFirst + kCount; ++n)
    captions.push_back("caption " + copying + std::to_string(n + 1) + "\"");
  EXPECT_EQ(result.linesStartingWith("caption " + copying), captions) << result.dump();

  // Each paint shows the caption set last; fewer paints than captions.
  const Lines painted = result.linesStartingWith("paint " + copying);
  EXPECT_LT(painted.size(), captions.size());
  std::string lastCaption;
  for (const std::string& line : result.transcript) {
    if (line.starts_with("caption F_Principale L_R ")) lastCaption = line.substr(8);
    if (line.starts_with("paint F_Principale L_R ")) {
      EXPECT_EQ(line.substr(6), lastCaption) << result.dump();
    }
  }
  EXPECT_TRUE(result.hasLine("paint " + copying + std::to_string(kLarge + 1) + "\""))
      << result.dump();
  const auto completion =
      std::find(result.transcript.begin(), result.transcript.end(), kCompletion);
  ASSERT_NE(completion, result.transcript.end()) << result.dump();
  EXPECT_NE(std::find(result.transcript.begin(), completion,
                      "paint F_Principale L_R \"Installazione completata ...\""),
            completion)
      << result.dump();
  EXPECT_EQ(
      fileBytes(f_.program + "Molti\\f" + std::to_string(kLarge) + ".dat").value_or("").size(),
      std::size_t{4} << 20);
}

}  // namespace
}  // namespace vlq::e2e
