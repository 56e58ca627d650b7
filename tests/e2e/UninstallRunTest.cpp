// The sample package installed by the real setup.exe on the Wine machine, then removed by the real
// Zapura.exe that the install put into the Windows folder, started as the Control Panel starts it:
// the UninstallString of the program's entry, read from the registry, is the whole command line.
// Afterwards every file, shortcut and folder that the log named is gone with the uninstall entry,
// .txt has its earlier type back, and what the log never names stays; a second run finds no log.
// Then the uninstaller started by hand: with no command line, with the log's path in quotes, with
// the program folder. A crafted log that no install wrote is refused before the question; a record
// reached through a link of the host is left; a file in use keeps the log and the entry for a
// second run. Each test starts and ends with a machine cleared of what the install makes.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "e2e/DemoInstall.h"
#include "forms/Transcript.h"
#include "platform/ExitCodes.h"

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

  // A command of the program's entry (UninstallString, QuietUninstallString); empty, and a failure,
  // when it is not there.
  std::string entryCommand(const std::string& name) const {
    const std::optional<RegistryValue> value =
        registryValue(HKEY_LOCAL_MACHINE, kUninstallKey, name);
    EXPECT_TRUE(value) << name;
    return value ? value->data.c_str() : "";
  }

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
  const std::string command = entryCommand("UninstallString");
  ASSERT_FALSE(command.empty());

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

// An administrator's script: the entry's QuietUninstallString, a run log named after the program,
// and a script with no answers: no window comes (the transcript records the messages answered
// unseen, as a person who says Yes answers them), everything goes, and the run log (UTF-8, on the
// machine) tells it.
TEST_F(UninstallRunTest, TheQuietUninstallStringRemovesWithoutAMessage) {
  SetupCase run("uninstall-quiet");
  installDemo(run);
  ASSERT_FALSE(HasFailure());
  const std::string command = entryCommand("QuietUninstallString");
  ASSERT_TRUE(command.starts_with(zapura() + " ")) << command;
  const std::string runLog = run.folder() + "registro zapura.txt";
  const SetupResult result =
      uninstall(run, zapura() + " /LOG=\"" + runLog + "\"" + command.substr(zapura().size()), "",
                exitcode::Done);
  EXPECT_EQ(result.linesStartingWith("msgbox "), (Lines{confirmation(log(), "Yes"), kUninstalled}))
      << result.dump();
  EXPECT_EQ(result.linesStartingWith("window "), Lines{}) << result.dump();
  EXPECT_FALSE(folderExists(f_.program));
  EXPECT_FALSE(registryKeyExists(HKEY_LOCAL_MACHINE, kUninstallKey));
  const Lines lines = logLines(runLog);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.front(), "Zapura: disinstallazione");
  EXPECT_EQ(lines.back(), "Codice di uscita: 0");
  const Lines told = {"Conferma: sì", "File rimosso: " + f_.program + "demo.exe",
                      "Cartella rimossa: " + f_.program, "Esito: disinstallazione completata"};
  for (const std::string& line : told)
    EXPECT_NE(std::find(lines.begin(), lines.end(), line), lines.end()) << line;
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

// The host's path of a Windows path that exists, as Wine maps it; empty when there is none.
std::string hostPath(const std::string& path) {
  using UnixName = char*(CDECL*)(LPCWSTR);
  const auto unixName = reinterpret_cast<UnixName>(reinterpret_cast<void*>(
      GetProcAddress(GetModuleHandleA("kernel32.dll"), "wine_get_unix_file_name")));
  if (!unixName) return {};
  const std::wstring wide(path.begin(), path.end());
  char* host = unixName(wide.c_str());
  if (!host) return {};
  std::string result = host;
  HeapFree(GetProcessHeap(), 0, host);
  return result;
}

// Runs a program of the host (its path and arguments, no blanks in them) as Wine starts any
// program, and waits until done() holds, ten seconds at most.
void runOnHost(std::string command, const std::function<bool()>& done) {
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  ASSERT_TRUE(CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                             &startup, &process))
      << command;
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  for (int i = 0; i < 100 && !done(); ++i) Sleep(100);
  ASSERT_TRUE(done()) << command;
}

// Links of the host, each at a Windows path whose folder exists, to a folder: Wine makes no host
// link of its own, so the host's ln makes them. They go again with the host's rm, which removes a
// link and never what it leads to (a removal of the Windows API would follow them).
class HostLinks {
 public:
  HostLinks() = default;
  HostLinks(const HostLinks&) = delete;
  HostLinks& operator=(const HostLinks&) = delete;
  ~HostLinks() {
    for (const auto& [link, host] : links_)
      runOnHost("/bin/rm -f " + host, [&] { return !pathExists(link); });
  }

  void make(const std::string& link, const std::string& target) {
    const std::string folder = hostPath(link.substr(0, link.rfind('\\')));
    const std::string to =
        hostPath(target.ends_with('\\') ? target.substr(0, target.size() - 1) : target);
    ASSERT_FALSE(folder.empty() || to.empty()) << "not under Wine, or no " << target;
    const std::string host = folder + "/" + link.substr(link.rfind('\\') + 1);
    links_.emplace_back(link, host);
    runOnHost("/bin/ln -s " + to + " " + host, [&] { return pathExists(link); });
  }

 private:
  std::vector<std::pair<std::string, std::string>> links_;
};

// A log that neither names, crafted to reach past its own folder: through the user's documents,
// a doubled separator at a drive's root, the Windows folder's temporary folder, a short name that
// ends in .LNK, a host file through Z:\, another program's entry and the type of .txt. The
// invalid-file message before the question, and nothing changes.
TEST_F(UninstallRunTest, ACraftedLogIsRefusedBeforeTheQuestion) {
  SetupCase run("uninstall-crafted");
  installDemo(run);
  ASSERT_FALSE(HasFailure());
  const std::string tag = std::to_string(GetCurrentProcessId());
  const std::string documents = shellFolder("Personal") + "\\";
  ASSERT_NE(documents, "\\");
  const std::string hostFile = "Z:\\tmp\\vlq-crafted-" + tag;
  const std::string rootFile = "C:\\vlq-vittima-" + tag + ".txt";
  const std::string windowsFile = f_.windows + "vlq-vittima-" + tag + ".ini";
  const std::string thesis = documents + "tesi-" + tag + ".doc";
  const std::string report = run.folder() + "Rapporti\\rapporto.lnkx";
  for (const std::string& file : {hostFile, rootFile, windowsFile, thesis, report}) {
    CreateDirectoryA(file.substr(0, file.rfind('\\')).c_str(), nullptr);
    std::ofstream(file, std::ios::binary) << "V";
    ASSERT_TRUE(pathExists(file)) << file;
  }
  char shortReport[MAX_PATH] = {};
  ASSERT_NE(GetShortPathNameA(report.c_str(), shortReport, MAX_PATH), 0u);
  ASSERT_TRUE(std::string(shortReport).ends_with(".LNK")) << shortReport;
  const std::string bystanders = "f" + hostFile + "\r\nf" + rootFile + "\r\nf" + windowsFile +
                                 "\r\nf" + thesis + "\r\n" + kUninstallKey +
                                 "\\\r\n.txt/evilfile\r\n";
  const struct {
    std::string name, log, commandLine, records;
  } cases[] = {
      {"in the user's documents", documents + "Scaricati\\UnInstall.VLQUninstall", "",
       "d" + documents + "\r\nf" + thesis + "\r\nd" + documents + "Scaricati\\\r\n" + bystanders},
      {"a drive's root through a doubled separator", "C:\\UnInstall.VLQUninstall",
       "C:\\\\UnInstall.VLQUninstall", "dC:\\\\\r\n" + bystanders},
      {"the Windows folder's temporary folder", f_.windows + "TEMP\\UnInstall.VLQUninstall", "",
       "d" + f_.windows + "\r\n" + bystanders},
      {"a short name that ends in .LNK", run.folder() + "Gioco\\UnInstall.VLQUninstall", "",
       "f" + std::string(shortReport) + "\r\n" + bystanders},
      {"an attachment", run.folder() + "Fattura.VLQUninstall", "", bystanders},
  };
  const std::optional<RegistryValue> textType = registryValue(HKEY_CLASSES_ROOT, ".txt", "");
  for (const auto& c : cases) {
    CreateDirectoryA(c.log.substr(0, c.log.rfind('\\')).c_str(), nullptr);
    std::ofstream(c.log, std::ios::binary) << c.records;
    const std::string commandLine = c.commandLine.empty() ? c.log : c.commandLine;
    const SetupResult result =
        uninstall(run, zapura() + " " + commandLine, "answer OK\n", exitcode::PackageError);
    EXPECT_EQ(result.linesStartingWith("msgbox "), Lines{invalidFile(commandLine)})
        << c.name << "\n"
        << result.dump();
    for (const std::string& path : {hostFile, rootFile, windowsFile, thesis, report, c.log, log()})
      EXPECT_TRUE(pathExists(path)) << c.name << ": " << path;
    EXPECT_TRUE(registryKeyExists(HKEY_LOCAL_MACHINE, kUninstallKey)) << c.name;
    EXPECT_EQ(registryValue(HKEY_CLASSES_ROOT, ".txt", ""), textType) << c.name;
    removePath(c.log);
  }
  for (const std::string& file : {hostFile, rootFile, windowsFile, thesis}) removePath(file);
  removePath(documents + "Scaricati");
}

// A log whose own folder holds links of the host, to the Windows folder and to a host folder:
// what lies behind them stays and their records are left, whatever else the log may do.
TEST_F(UninstallRunTest, ARecordReachedThroughALinkIsLeft) {
  SetupCase run("uninstall-link");
  installDemo(run);  // for the uninstaller it puts into the Windows folder
  ASSERT_FALSE(HasFailure());
  const std::string tag = std::to_string(GetCurrentProcessId());
  // Outside the case's folder, which a later case removes with all it holds, links followed.
  const std::string trap = "C:\\vlq-trap-" + tag + "\\";
  const std::string victim = "vlq-vittima-" + tag + ".ini";
  const std::string hostFolder = "Z:\\tmp\\vlq-link-" + tag + "\\";
  CreateDirectoryA(trap.c_str(), nullptr);
  CreateDirectoryA(hostFolder.c_str(), nullptr);
  for (const std::string& file : {f_.windows + victim, hostFolder + victim, trap + "gioco.exe"})
    std::ofstream(file, std::ios::binary) << "V";
  {
    HostLinks links;
    links.make(trap + "win", f_.windows);
    links.make(trap + "host", hostFolder);
    ASSERT_FALSE(HasFailure());
    ASSERT_TRUE(pathExists(trap + "win\\" + victim)) << "the link leads elsewhere";
    const Lines records = {"d" + trap, "f" + trap + "gioco.exe", "d" + trap + "win\\",
                           "f" + trap + "win\\" + victim, "f" + trap + "host\\" + victim};
    const std::string log = trap + "UnInstall.VLQUninstall";
    {
      std::ofstream file(log, std::ios::binary);
      for (const std::string& record : records) file << record << "\r\n";
    }
    const SetupResult result =
        uninstall(run, zapura() + " " + log, "answer Yes\nanswer OK\n", exitcode::DoneWithFailures);
    const Lines shown = result.linesStartingWith("msgbox ");
    ASSERT_EQ(shown.size(), 2u) << result.dump();
    EXPECT_NE(shown[1].find("style=48"), std::string::npos) << shown[1];
    for (const std::string& path : {f_.windows + victim, hostFolder + victim})
      EXPECT_TRUE(pathExists(path)) << path;
    EXPECT_FALSE(pathExists(trap + "gioco.exe"));
    EXPECT_EQ(logLines(log), (Lines{records[0], records[2], records[3], records[4]}));
    DeleteFileA(log.c_str());
  }
  // The links are gone: nothing that is removed now leads elsewhere.
  RemoveDirectoryA(trap.c_str());
  EXPECT_FALSE(pathExists(trap));
  removePath(f_.windows + victim);
  removePath(hostFolder);
}

// A file of the install held open, as a running program holds it: the uninstall leaves it, says
// so, and keeps the entry and the log of what is left; run again once it is closed, it finishes.
TEST_F(UninstallRunTest, AFileInUseKeepsTheLogAndTheEntryForASecondRun) {
  SetupCase run("uninstall-partial");
  installDemo(run);
  ASSERT_FALSE(HasFailure());
  const std::string command = entryCommand("UninstallString");
  ASSERT_FALSE(command.empty());
  std::string held;
  for (const std::string& record : logLines(log()))
    if (record.starts_with("f" + f_.program) && held.empty()) held = record.substr(1);
  ASSERT_FALSE(held.empty());
  HANDLE file =
      CreateFileA(held.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE) << held;

  const SetupResult partly =
      uninstall(run, command, "answer Yes\nanswer OK\n", exitcode::DoneWithFailures);
  CloseHandle(file);
  const Lines shown = partly.linesStartingWith("msgbox ");
  ASSERT_EQ(shown.size(), 2u) << partly.dump();
  EXPECT_NE(shown[1].find("La disinstallazione non è stata completata"), std::string::npos)
      << shown[1];
  const std::string quoted = forms::quoteForTranscript(held);
  EXPECT_NE(shown[1].find(quoted.substr(1, quoted.size() - 2)), std::string::npos) << shown[1];
  EXPECT_NE(shown[1].find("style=48"), std::string::npos) << shown[1];
  EXPECT_TRUE(pathExists(held));
  EXPECT_TRUE(registryKeyExists(HKEY_LOCAL_MACHINE, kUninstallKey));
  const Lines left = logLines(log());
  EXPECT_NE(std::find(left.begin(), left.end(), "f" + held), left.end());
  EXPECT_NE(std::find(left.begin(), left.end(), "d" + f_.program), left.end());
  EXPECT_NE(std::find(left.begin(), left.end(), kUninstallKey + "\\"), left.end());
  EXPECT_FALSE(pathExists(f_.program + ".vlq-copy"));
  for (const Shortcut& shortcut : shortcuts(f_)) EXPECT_FALSE(pathExists(shortcut.link));

  const SetupResult again = uninstall(run, command, "answer Yes\nanswer OK\n", exitcode::Done);
  EXPECT_EQ(again.linesStartingWith("msgbox "), (Lines{confirmation(log(), "Yes"), kUninstalled}))
      << again.dump();
  EXPECT_FALSE(pathExists(held));
  EXPECT_FALSE(folderExists(f_.program));
  EXPECT_FALSE(registryKeyExists(HKEY_LOCAL_MACHINE, kUninstallKey));
}

}  // namespace
}  // namespace vlq::e2e
