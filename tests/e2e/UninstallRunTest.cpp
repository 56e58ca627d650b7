// The sample package installed by the real setup.exe on the Wine machine, then removed by the real
// Zapura.exe that the install put into the Windows folder, started as the Control Panel starts it:
// the UninstallString of the program's entry, read from the registry, is the whole command line.
// Afterwards every file, shortcut and folder that the log named is gone with the uninstall entry,
// .txt has its earlier type back, and what the log never names stays; a second run finds no log.
// Then the uninstaller started by hand: with no command line, with the log's path in quotes, with
// the program folder. A crafted log that no install wrote is refused before the question. Each
// test starts and ends with a machine cleared of what the install makes.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "e2e/DemoInstall.h"
#include "forms/ExitCodes.h"
#include "forms/Transcript.h"

namespace vlq::e2e {
namespace {

// A message box's line in the transcript.
std::string messageBox(const std::string& title, const std::string& text, int style,
                       const std::string& answer) {
  return "msgbox title=" + forms::quoteForTranscript(title) +
         " text=" + forms::quoteForTranscript(text) + " style=" + std::to_string(style) +
         " answer=" + answer;
}

std::string confirmation(const std::string& logPath, const std::string& answer) {
  return messageBox("Disinstallazione in corso..." + logPath,
                    "Siete sicuri di volere disintallare il programma selezionato?", 36, answer);
}

std::string invalidFile(const std::string& logPath) {
  return messageBox("Zapura",
                    "Il file " + logPath +
                        " non risulta essere un file Uninstall corretto, oppure si è verificato "
                        "un altro errore imprevisto nella disinstallazione del programma",
                    16, "OK");
}

const std::string kUninstalled = messageBox(
    "Zapura",
    "Il programma è stato disinstallato correttamente. Alcuni elementi del Registro potrebbero "
    "essere rimasti nel sistema.",
    0, "OK");

const std::string kNoLogGiven = messageBox(
    "Il Programma ha bisogno del file Uninstall!",
    "Per disinstallare un programma installato con VLQ-Setup, cliccare sul file "
    "Uninstall.VLQUninstall. Se il programma è stato installato con VLQ-FreeSetup, invece, "
    "rinominare il file Uninstall.vlq in Uninstall.VLQUninstall e cliccarci sopra.",
    0, "OK");

// A registry value that the uninstall leaves alone.
struct KeptValue {
  HKEY root;
  std::string key, name;
};

class UninstallRunTest : public DemoInstallTest {
 protected:
  // The demo package installed from the case's folder.
  void installDemo(SetupCase& run) const {
    run.copyDemoPackage();
    install(run, "answer OK\n");
  }

  std::string zapura() const { return f_.windows + "Zapura.exe"; }

  // A run of the command line with the answers; it is to end with exitCode.
  SetupResult uninstall(const SetupCase& run, const std::string& commandLine,
                        const std::string& answers, int exitCode,
                        bool screenshotEveryStep = false) const {
    SetupResult result = run.runCommand(commandLine, answers, screenshotEveryStep);
    EXPECT_FALSE(result.timedOut) << result.dump();
    EXPECT_EQ(result.exitCode, static_cast<unsigned long>(exitCode)) << result.dump();
    return result;
  }
};

TEST_F(UninstallRunTest, TheUninstallStringRemovesWhatTheLogNames) {
  SetupCase run("uninstall-run");
  installDemo(run);
  ASSERT_FALSE(HasFailure());
  // The files, shortcuts and folders that the log names, all there now.
  std::vector<std::string> named;
  for (const std::string& record : logLines(log()))
    if (record.starts_with("f") || record.starts_with("d")) named.push_back(record.substr(1));
  ASSERT_FALSE(named.empty());
  for (const std::string& path : named) ASSERT_TRUE(pathExists(path)) << path;
  const std::optional<RegistryValue> uninstallString =
      registryValue(HKEY_LOCAL_MACHINE, kUninstallKey, "UninstallString");
  ASSERT_TRUE(uninstallString);
  const std::string command = uninstallString->data.c_str();

  // What the log never names: the uninstaller and its file type, shared by every install; the
  // values of setup.r; the copies into the system, Windows and fonts folders, which the package
  // does not mark for uninstall; the file types that the associations made, and .vdm, which had
  // none before.
  const std::vector<std::string> keptFiles = {zapura(), f_.system + "vlqdemo.dll",
                                              f_.windows + "vlqdemo.ini", f_.fonts + "VLQDemo.ttf"};
  const std::vector<KeptValue> keptValues = {
      {HKEY_CLASSES_ROOT, ".VLQUninstall", ""},
      {HKEY_CLASSES_ROOT, "VLQUninstall", ""},
      {HKEY_CLASSES_ROOT, "VLQUninstall\\DefaultIcon", ""},
      {HKEY_CLASSES_ROOT, "VLQUninstall\\Shell", ""},
      {HKEY_CLASSES_ROOT, "VLQUninstall\\Shell\\Disinstalla\\command", ""},
      {HKEY_CURRENT_USER, "Software\\VLQ Demo\\Demo Editor", "Versione"},
      {HKEY_CURRENT_USER, "Software\\VLQ Demo\\Demo Editor", "Avvii"},
      {HKEY_LOCAL_MACHINE, "Software\\VLQ Demo\\Demo Editor", "Firma"},
      {HKEY_CLASSES_ROOT, "txtfileA", ""},
      {HKEY_CLASSES_ROOT, "txtfileA\\Shell\\Modifica\\command", ""},
      {HKEY_CLASSES_ROOT, "vdmfileA", ""},
      {HKEY_CLASSES_ROOT, "vdmfileA\\Shell\\Apri\\command", ""},
      {HKEY_CLASSES_ROOT, ".vdm", ""},
  };
  std::vector<std::optional<std::string>> filesBefore;
  for (const std::string& file : keptFiles) {
    filesBefore.push_back(fileBytes(file));
    ASSERT_TRUE(filesBefore.back()) << file;
  }
  std::vector<std::optional<RegistryValue>> valuesBefore;
  for (const KeptValue& v : keptValues) {
    valuesBefore.push_back(registryValue(v.root, v.key, v.name));
    ASSERT_TRUE(valuesBefore.back()) << v.key << " " << v.name;
  }

  // Yes at the confirmation, OK at the end; both message boxes photographed.
  const SetupResult result =
      uninstall(run, command, "answer Yes\nanswer OK\n", exitcode::Done, true);
  EXPECT_EQ(result.linesStartingWith("msgbox "), (Lines{confirmation(log(), "Yes"), kUninstalled}))
      << result.dump();

  // Every file, shortcut and folder that the log names is gone, the log too; the uninstall entry
  // is gone and .txt has its earlier type back.
  for (const std::string& path : named) EXPECT_FALSE(pathExists(path)) << path;
  for (const std::string& folder : {f_.program, f_.group})
    EXPECT_FALSE(folderExists(folder)) << folder;
  EXPECT_FALSE(pathExists(log()));
  EXPECT_FALSE(registryKeyExists(HKEY_LOCAL_MACHINE, kUninstallKey));
  EXPECT_EQ(registryValue(HKEY_CLASSES_ROOT, ".txt", ""), textValue(kTextType));

  // What the log never names is as it was.
  for (std::size_t i = 0; i < keptFiles.size(); ++i)
    EXPECT_EQ(fileBytes(keptFiles[i]), filesBefore[i]) << keptFiles[i];
  for (std::size_t i = 0; i < keptValues.size(); ++i)
    EXPECT_EQ(registryValue(keptValues[i].root, keptValues[i].key, keptValues[i].name),
              valuesBefore[i])
        << keptValues[i].key << " " << keptValues[i].name;

  // The photographs of the confirmation and of the final message.
  for (const char* answer : {"-msgbox-Yes.bmp", "-msgbox-OK.bmp"}) {
    int shots = 0;
    for (const auto& shot : std::filesystem::directory_iterator(result.screenshotFolder))
      if (shot.path().filename().string().ends_with(answer)) {
        ++shots;
        EXPECT_NO_THROW(BmpImage::load(shot.path().string()));
      }
    EXPECT_EQ(shots, 1) << answer;
  }

  // The same command again: the log is gone.
  const SetupResult again = uninstall(run, command, "answer OK\n", exitcode::PackageError);
  EXPECT_EQ(again.linesStartingWith("msgbox "), Lines{invalidFile(log())}) << again.dump();
}

TEST_F(UninstallRunTest, StartedByHandItFindsTheLogOrExplains) {
  SetupCase run("uninstall-by-hand");
  installDemo(run);
  ASSERT_FALSE(HasFailure());
  const Lines records = logLines(log());

  // The command line after the program's name, the answers, the one message box. No stops each
  // run at its confirmation, whose title names the log that was found.
  const struct {
    std::string arguments, answers, shown;
    int exitCode;
  } cases[] = {
      {"", "answer OK\n", kNoLogGiven, exitcode::PackageError},
      {" \"" + log() + "\"", "answer No\n", confirmation(log(), "No"), exitcode::UserQuit},
      {" " + f_.program, "answer No\n", confirmation(f_.program + "Uninstall.vlquninstall", "No"),
       exitcode::UserQuit},
  };
  for (const auto& c : cases) {
    const SetupResult result = uninstall(run, zapura() + c.arguments, c.answers, c.exitCode);
    EXPECT_EQ(result.linesStartingWith("msgbox "), Lines{c.shown})
        << "arguments: " << c.arguments << "\n"
        << result.dump();
  }

  // Nothing was changed.
  EXPECT_EQ(logLines(log()), records);
  EXPECT_TRUE(registryKeyExists(HKEY_LOCAL_MACHINE, kUninstallKey));
  for (const Shortcut& shortcut : shortcuts(f_)) EXPECT_TRUE(pathExists(shortcut.link));
}

// A log received as an attachment, naming a document, a host file through Z:\, a folder, another
// program's uninstall entry and the type of .txt: the invalid-file message, and nothing changes.
TEST_F(UninstallRunTest, ACraftedLogIsRefusedBeforeTheQuestion) {
  SetupCase run("uninstall-crafted");
  installDemo(run);
  ASSERT_FALSE(HasFailure());
  run.writeFile("tesi.doc", "T");
  const std::string document = run.folder() + "tesi.doc";
  const std::string hostFile = "Z:\\tmp\\vlq-crafted-" + std::to_string(GetCurrentProcessId());
  {
    std::ofstream host(hostFile, std::ios::binary);
    host << "H";
  }
  ASSERT_TRUE(pathExists(hostFile));
  const std::string crafted = run.folder() + "Fattura.VLQUninstall";
  run.writeFile("Fattura.VLQUninstall", "f" + document + "\r\nf" + hostFile + "\r\nd" +
                                            run.folder() + "\r\n" + kUninstallKey +
                                            "\\\r\n.txt/evilfile\r\n");
  const std::optional<RegistryValue> textType = registryValue(HKEY_CLASSES_ROOT, ".txt", "");

  const SetupResult result =
      uninstall(run, zapura() + " " + crafted, "answer OK\n", exitcode::PackageError);
  EXPECT_EQ(result.linesStartingWith("msgbox "), Lines{invalidFile(crafted)}) << result.dump();
  for (const std::string& path : {document, hostFile, crafted, log()})
    EXPECT_TRUE(pathExists(path)) << path;
  EXPECT_TRUE(registryKeyExists(HKEY_LOCAL_MACHINE, kUninstallKey));
  EXPECT_EQ(registryValue(HKEY_CLASSES_ROOT, ".txt", ""), textType);
  removePath(hostFile);
}

}  // namespace
}  // namespace vlq::e2e
