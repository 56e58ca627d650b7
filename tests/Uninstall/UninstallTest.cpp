// Runs of the uninstaller Zapura on a fresh sandbox machine: a log written by the test, the
// command line, the answers, and what is left of the machine afterwards.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Setup/Modulo1.h"
#include "Setup/install/FaultyFileSystem.h"
#include "Setup/wizard/WizardMachine.h"
#include "Uninstall/F_Uninstall.h"
#include "Uninstall/LogTrust.h"
#include "Uninstall/SilentUninstall.h"
#include "Uninstall/UninstallProgram.h"
#include "common/KnownLogs.h"
#include "common/UninstallCommandLine.h"
#include "forms/Transcript.h"
#include "forms/script/ScriptHost.h"
#include "platform/Ansi.h"
#include "platform/Errors.h"
#include "platform/ExitCodes.h"
#include "platform/SharedNames.h"
#include "platform/sandbox/SandboxMachine.h"
#include "platform/sandbox/ShellLinkFile.h"

namespace vlq::test {
namespace {

using Lines = std::vector<std::string>;

const std::string kFolder = "C:\\Prog\\A\\";
const std::string kLog = kFolder + "UnInstall.VLQUninstall";
const std::string kEntry = std::string(kUninstallListKey) + "\\Demo";

class UninstallRun {
 public:
  UninstallRun() : machine_(newWizardMachine()) { machine_->setProgramFolder("C:\\WINDOWS"); }

  WizardMachine& machine() { return *machine_; }
  FileSystem& files() { return machine_->platform().fileSystem; }
  Registry& registry() { return machine_->platform().registry; }

  // Writes a log of these lines, each ended by CR LF, and perhaps a last one cut short.
  void writeLog(const Lines& lines, const std::string& path = kLog, const std::string& torn = "") {
    std::string bytes;
    for (const std::string& line : lines) bytes += line + "\r\n";
    machine_->writeFile(path, bytes + torn);
  }
  // Enters the log into the list of programs, as the installer's last step does.
  void listInPrograms(const std::string& uninstallString = "C:\\WINDOWS\\Zapura.exe " + kLog,
                      const std::string& entry = kEntry) {
    CreateRegistryKey(registry(), entry, regroot::LocalMachine);
    SetRegistryValue(registry(), regroot::LocalMachine, entry, "UninstallString", uninstallString,
                     regtype::Sz);
  }
  bool exists(const std::string& path) {
    try {
      files().attributes(path);
      return true;
    } catch (const PlatformError&) {
      return false;
    }
  }
  bool keyExists(RegKey root, const std::string& key) {
    RegKeyHandle handle(registry());
    return registry().openKey(root, key, 0, regaccess::Read, handle.out()) == 0;
  }

  // Enters the log into the installers' list of logs, as the installer does before its first
  // record.
  void remember(const std::string& path = kLog) { rememberLog(platform_, path); }
  bool known(const std::string& path = kLog) { return isKnownLog(platform_, path); }
  // A real shortcut file at link that starts target.
  void writeShortcut(const std::string& link, const std::string& target) {
    machine_->writeFile(link, sandbox::shellLinkBytes({target, "", "", ""}));
  }
  // A symbolic link of the host at link, to the host folder of the machine's folder target.
  void linkFolder(const std::string& link, const std::string& target) {
    machine_->makeFolder(link.substr(0, link.rfind('\\')));
    std::filesystem::create_directory_symlink(machine_->sandboxMachine().hostPath(target),
                                              machine_->sandboxMachine().hostPath(link));
  }
  Lines logOf(const std::string& path = kLog) { return logLines(files().readFile(path)); }

  // On the machine's platform with its own shell, which reads back the shortcuts it finds.
  int run(const std::string& commandLine, const std::string& script) {
    return run(commandLine, script, platform_);
  }
  // The same on another platform (one over the machine's, say).
  int run(const std::string& commandLine, const std::string& script, Platform& platform) {
    transcript_ = std::make_unique<forms::Transcript>();
    // A silent run on the unattended host, as the entry points run it.
    if (readUninstallCommandLine(commandLine).silent)
      return runSilentUninstall(platform, *transcript_, commandLine);
    forms::ScriptHost host(forms::Script::parse(script), *transcript_);
    UninstallProgram program(platform, host, commandLine);
    return program.run();
  }
  // The message boxes shown, each as title, then text.
  Lines messages() const {
    Lines out;
    for (const std::string& line : transcript_->lines())
      if (line.rfind("msgbox", 0) == 0) out.push_back(line);
    return out;
  }

 private:
  std::unique_ptr<WizardMachine> machine_;
  Platform platform_{machine_->platform().registry, machine_->platform().fileSystem,
                     machine_->platform().system, machine_->sandboxMachine().platform().shell};
  std::unique_ptr<forms::Transcript> transcript_;
};

std::string confirmation(const std::string& logPath, const std::string& answer) {
  std::string title;
  for (const char c : "Disinstallazione in corso..." + logPath)
    title += c == '\\' ? "\\\\" : std::string(1, c);
  return "msgbox title=\"" + title +
         "\" text=\"Siete sicuri di volere disintallare il programma selezionato?\" style=36 "
         "answer=" +
         answer;
}

std::string invalidFile(const std::string& logPath) {
  std::string path;
  for (const char c : logPath) path += c == '\\' ? "\\\\" : std::string(1, c);
  return "msgbox title=\"Zapura\" text=\"Il file " + path +
         " non risulta essere un file Uninstall corretto, oppure si è verificato un altro errore "
         "imprevisto nella disinstallazione del programma\" style=16 answer=OK";
}

const std::string kDone =
    "msgbox title=\"Zapura\" text=\"Il programma è stato disinstallato correttamente. Alcuni "
    "elementi del Registro potrebbero essere rimasti nel sistema.\" style=0 answer=OK";

TEST(Zapura, AnEmptyCommandLineIsExplained) {
  UninstallRun run;
  EXPECT_EQ(run.run("", "answer OK\n"), exitcode::PackageError);
  ASSERT_EQ(run.messages().size(), 1u);
  EXPECT_EQ(
      run.messages()[0].rfind("msgbox title=\"Il Programma ha bisogno del file Uninstall!\" "
                              "text=\"Per disinstallare un programma installato con VLQ-Setup",
                              0),
      0u);
}

TEST(Zapura, TheLogIsNamedByItsPathOrItsFolder) {
  const struct {
    std::string name, commandLine;
    Lines logs;            // files written, each a log deleting its marker
    std::string expected;  // the log processed ("" for none: the invalid-file message)
    std::string lastTried;
  } cases[] = {
      {"path", kLog, {kLog}, kLog, ""},
      {"path in one pair of quotes", "\"" + kLog + "\"", {kLog}, kLog, ""},
      {"folder in one pair of quotes",
       "\"" + kFolder + "\"",
       {kLog},
       kFolder + "Uninstall.vlquninstall",
       ""},
      {"folder, the installer's name", kFolder, {kLog}, kFolder + "Uninstall.vlquninstall", ""},
      {"folder, the free edition's name first",
       kFolder,
       {kLog, kFolder + "Uninstall.vlq"},
       kFolder + "Uninstall.vlq",
       ""},
      {"missing file", kFolder + "Altro.log", {kLog}, "", kFolder + "Altro.log"},
      {"folder without a log", "C:\\Prog\\", {kLog}, "", "C:\\Prog\\Uninstall.vlquninstall"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    UninstallRun run;
    for (const std::string& log : c.logs) {
      run.machine().writeFile(log + ".marker", "x");
      run.writeLog({"d" + kFolder, "f" + log + ".marker"}, log);
      run.remember(log);
    }
    if (c.expected.empty()) {
      EXPECT_EQ(run.run(c.commandLine, "answer OK\n"), exitcode::PackageError);
      EXPECT_EQ(run.messages(), Lines{invalidFile(c.lastTried)});
      EXPECT_TRUE(run.exists(kLog));
      continue;
    }
    EXPECT_EQ(run.run(c.commandLine, "answer Yes\nanswer OK\n"), 0);
    EXPECT_EQ(run.messages(), (Lines{confirmation(c.expected, "Yes"), kDone}));
    // The log processed is the one deleted, with its marker.
    for (const std::string& log : c.logs) {
      const bool processed =
          c.expected == log || (c.expected == kFolder + "Uninstall.vlquninstall" && log == kLog);
      EXPECT_EQ(run.exists(log), !processed) << log;
      EXPECT_EQ(run.exists(log + ".marker"), !processed) << log;
    }
  }
}

TEST(Zapura, NoAtTheConfirmationChangesNothing) {
  UninstallRun run;
  run.machine().writeFile(kFolder + "prog.exe", "P");
  run.writeLog({"d" + kFolder, "f" + kFolder + "prog.exe", "Software\\Demo\\"});
  CreateRegistryKey(run.registry(), "Software\\Demo", regroot::LocalMachine);
  const std::string before = run.machine().snapshot();
  EXPECT_EQ(run.run(kLog, "answer No\n"), exitcode::UserQuit);
  EXPECT_EQ(run.messages(), Lines{confirmation(kLog, "No")});
  EXPECT_EQ(run.machine().snapshot(), before);
}

TEST(Zapura, TheReplayUndoesEveryRecordKindAndRemovesTheFoldersLastFirst) {
  UninstallRun run;
  Registry& registry = run.registry();
  run.machine().writeFile(kFolder + "B\\dati.txt", "D");
  run.machine().writeFile(kFolder + "prog.exe", "P");
  run.machine().writeFile("C:\\Prog\\A\\estraneo.txt", "x");  // not in the log: its folder stays
  run.machine().makeFolder("C:\\Prog\\C\\D");
  CreateRegistryKey(registry, ".abc", regroot::ClassesRoot);
  SetRegistryValue(registry, regroot::ClassesRoot, ".abc", "", "abcfileA", regtype::Sz);
  CreateRegistryKey(registry, "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Demo",
                    regroot::LocalMachine);
  SetRegistryValue(registry, regroot::LocalMachine,
                   "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Demo", "DisplayName",
                   "Demo 1", regtype::Sz);
  run.writeLog({"d" + kFolder, "dC:\\Prog\\C\\", "dC:\\Prog\\C\\D\\", "d" + kFolder + "B\\",
                "f" + kFolder + "B\\dati.txt", "f" + kFolder + "prog.exe", "f", "d",
                "fC:\\Mancante.txt", ".abc/vecchio", ".x/a/b", ".nokey/valore",
                "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Demo\\", ""});
  run.listInPrograms();
  EXPECT_EQ(run.run(kLog, "answer Yes\nanswer OK\n"), 0);
  EXPECT_EQ(run.messages(), (Lines{confirmation(kLog, "Yes"), kDone}));

  EXPECT_FALSE(run.exists(kFolder + "prog.exe"));
  EXPECT_FALSE(run.exists(kFolder + "B\\"));
  EXPECT_FALSE(run.exists(kLog));
  // D before C, both empty by then; A keeps a file that is not in the log.
  EXPECT_FALSE(run.exists("C:\\Prog\\C\\"));
  EXPECT_TRUE(run.exists(kFolder + "estraneo.txt"));
  EXPECT_EQ(ClassDefaultValue(registry, ".abc"), "vecchio");
  EXPECT_FALSE(run.keyExists(regroot::ClassesRoot, ".x/a"));  // never created
  EXPECT_FALSE(run.keyExists(regroot::ClassesRoot, ".nokey"));
  EXPECT_FALSE(run.keyExists(regroot::LocalMachine,
                             "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Demo"));
  EXPECT_TRUE(run.keyExists(regroot::LocalMachine, "Software\\Microsoft\\Windows\\CurrentVersion"));
}

TEST(Zapura, AMalformedAssociationStopsTheReplayWithTheEarlierLinesDone) {
  for (const std::string malformed : {".", ".abc", ".abc/"}) {
    SCOPED_TRACE(malformed);
    UninstallRun run;
    run.machine().writeFile(kFolder + "a.txt", "A");
    run.machine().writeFile(kFolder + "b.txt", "B");
    run.writeLog({"d" + kFolder, "f" + kFolder + "a.txt", malformed, "f" + kFolder + "b.txt"});
    run.listInPrograms();
    EXPECT_EQ(run.run(kLog, "answer Yes\nanswer OK\n"), exitcode::PackageError);
    EXPECT_EQ(run.messages(), (Lines{confirmation(kLog, "Yes"), invalidFile(kLog)}));
    EXPECT_FALSE(run.exists(kFolder + "a.txt"));
    EXPECT_TRUE(run.exists(kFolder + "b.txt"));
    EXPECT_TRUE(run.exists(kLog));  // not deleted, and no folder removed
  }
}

// The machine's file system, but for the first reader of the log, which gives its first bytes and
// then fails as a disk that cannot be read (the uninstaller's own reader: the trust check opens
// the log after it).
class LogReadFails : public FaultyFileSystem {
 public:
  LogReadFails(FileSystem& inner, std::size_t readable)
      : FaultyFileSystem(inner, [](const std::string&, const std::string&) {}),
        inner_(inner),
        readable_(readable) {}
  std::unique_ptr<TextFileReader> openTextFile(const std::string& path) override {
    if (opened_++ > 0) return inner_.openTextFile(path);
    return std::make_unique<Reader>(inner_.readFile(path).substr(0, readable_));
  }

 private:
  class Reader : public TextFileReader {
   public:
    explicit Reader(std::string bytes) : bytes_(std::move(bytes)) {}

   protected:
    std::size_t readChunk(char* buffer, std::size_t size) override {
      constexpr uint32_t kCrcError = 23;  // ERROR_CRC
      if (given_) throw PlatformError(kCrcError, "data error (cyclic redundancy check)");
      given_ = true;
      const std::size_t count = std::min(size, bytes_.size());
      bytes_.copy(buffer, count);
      return count;
    }

   private:
    std::string bytes_;
    bool given_ = false;
  };

  FileSystem& inner_;
  std::size_t readable_;
  int opened_ = 0;
};

// A log that cannot be read on stops the replay as a malformed line does, with the invalid-file
// message and the earlier lines done, but as a failure of the machine.
TEST(Zapura, ALogThatCannotBeReadOnStopsTheReplayAsAFailureOfTheMachine) {
  UninstallRun run;
  run.machine().writeFile(kFolder + "a.txt", "A");
  run.machine().writeFile(kFolder + "b.txt", "B");
  const Lines readable = {"d" + kFolder, "f" + kFolder + "a.txt"};
  run.writeLog({readable[0], readable[1], "f" + kFolder + "b.txt"});
  run.listInPrograms();
  Platform& machine = run.machine().platform();
  std::size_t bytes = 0;
  for (const std::string& line : readable) bytes += line.size() + 2;
  LogReadFails files(machine.fileSystem, bytes);
  Platform platform{machine.registry, files, machine.system, machine.shell};
  EXPECT_EQ(run.run(kLog, "answer Yes\nanswer OK\n", platform), exitcode::MachineFailure);
  EXPECT_EQ(run.messages(), (Lines{confirmation(kLog, "Yes"), invalidFile(kLog)}));
  EXPECT_FALSE(run.exists(kFolder + "a.txt"));
  EXPECT_TRUE(run.exists(kFolder + "b.txt"));
  EXPECT_TRUE(run.exists(kLog));  // not deleted, and no folder removed
}

TEST(Zapura, ASecondRunFindsTheLogGone) {
  UninstallRun run;
  run.writeLog({"d" + kFolder});
  run.remember();
  EXPECT_EQ(run.run(kLog, "answer Yes\nanswer OK\n"), 0);
  EXPECT_FALSE(run.exists(kFolder));
  EXPECT_FALSE(run.known());  // the list forgets the log with it
  EXPECT_EQ(run.run(kLog, "answer OK\n"), exitcode::PackageError);
  EXPECT_EQ(run.messages(), Lines{invalidFile(kLog)});
}

TEST(Zapura, ManyFoldersAreRemovedAsTheyWereRecorded) {
  // More folders than a 16-bit count holds: the list has no such limit.
  UninstallRun run;
  Lines log;
  for (int i = 0; i < 33000; ++i) log.push_back("dC:\\Prog\\F" + std::to_string(i) + "\\");
  run.machine().makeFolder("C:\\Prog\\F32999");
  run.writeLog(log);
  run.listInPrograms();
  EXPECT_EQ(run.run(kLog, "answer Yes\nanswer OK\n"), 0);
  EXPECT_FALSE(run.exists("C:\\Prog\\F32999\\"));
}

// A user's documents, the system's files, another program's uninstall entry and the type of
// .txt, which only a log of their own install could change.
struct Bystanders {
  explicit Bystanders(UninstallRun& run) {
    for (const std::string& file : files()) run.machine().writeFile(file, "T");
    run.listInPrograms("C:\\WINDOWS\\Zapura.exe C:\\Altro\\UnInstall.VLQUninstall",
                       std::string(kUninstallListKey) + "\\Altro");
    CreateRegistryKey(run.registry(), ".txt", regroot::ClassesRoot);
    SetRegistryValue(run.registry(), regroot::ClassesRoot, ".txt", "", "txtfile", regtype::Sz);
  }
  static Lines files() {
    return {"C:\\Documenti\\tesi.doc", "C:\\Documenti\\Foto\\mare.jpg",
            "C:\\Scaricati\\mare.jpg", "C:\\AUTOEXEC.BAT",
            "C:\\WINDOWS\\WIN.INI",    "C:\\WINDOWS\\SYSTEM\\KERNEL32.DLL"};
  }
  static Lines records() {
    Lines records;
    for (const std::string& file : files()) records.push_back("f" + file);
    for (const char* folder : {"dC:\\Documenti\\Foto\\", "dC:\\Documenti\\", "dC:\\Scaricati\\"})
      records.push_back(folder);
    records.push_back(std::string(kUninstallListKey) + "\\Altro\\");
    records.push_back(".txt/evilfile");
    return records;
  }
};

// A log that neither the list of logs nor an entry of the list of programs names, which holds no
// record it may carry out (none inside its own folder, or its folder one where no foreign log
// acts), is refused before the question: nothing changes.
TEST(Zapura, AForeignLogWithNothingItMayDoIsRefusedBeforeTheQuestion) {
  auto with = [](Lines first) {
    const Lines bystanders = Bystanders::records();
    first.insert(first.end(), bystanders.begin(), bystanders.end());
    return first;
  };
  const struct {
    std::string name, log, commandLine;
    Lines records;
  } cases[] = {
      {"in the user's documents, naming the folder above it",
       "C:\\Documenti\\Scaricati\\UnInstall.VLQUninstall",
       "",
       {"dC:\\Documenti\\", "fC:\\Documenti\\tesi.doc", "fC:\\Documenti\\Foto\\mare.jpg",
        "dC:\\Documenti\\Foto\\", "fC:\\WINDOWS\\Desktop\\Word.lnk"}},
      {"in the user's documents, naming its own folder",
       "C:\\Documenti\\Scaricati\\Fattura.VLQUninstall", "",
       with({"dC:\\Documenti\\Scaricati\\", "fC:\\Documenti\\Scaricati\\mare.jpg"})},
      {"a drive's root", "C:\\UnInstall.VLQUninstall", "", with({"dC:\\"})},
      {"a drive's root through a doubled separator", "C:\\UnInstall.VLQUninstall",
       "C:\\\\UnInstall.VLQUninstall", with({"dC:\\\\"})},
      {"inside the Windows folder", "C:\\WINDOWS\\TEMP\\UnInstall.VLQUninstall", "",
       with({"dC:\\WINDOWS\\", "fC:\\WINDOWS\\TEMP\\..\\SYSTEM\\KERNEL32.DLL"})},
      {"the programs' folder", "C:\\Programmi\\UnInstall.VLQUninstall", "",
       with({"dC:\\Programmi\\"})},
      {"nothing inside its folder", "C:\\Giochi\\X\\Fattura.VLQUninstall", "", with({})},
      {"a folder that climbs", "C:\\Giochi\\X\\UnInstall.VLQUninstall", "",
       with({"dC:\\Giochi\\X\\..\\", "fC:\\Giochi\\X\\..\\..\\AUTOEXEC.BAT"})},
      {"a shortcut to a file outside", "C:\\Giochi\\X\\UnInstall.VLQUninstall", "",
       with({"fC:\\WINDOWS\\Desktop\\Word.lnk"})},
      {"an attachment named as another program's log", "C:\\Scaricati\\Altro\\Uninstall.vlq", "",
       with({"dC:\\Documenti\\Scaricati\\"})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    UninstallRun run;
    const Bystanders kept(run);
    run.writeShortcut("C:\\WINDOWS\\Desktop\\Word.lnk", "C:\\Documenti\\tesi.doc");
    run.writeLog(c.records, c.log);
    const std::string commandLine = c.commandLine.empty() ? c.log : c.commandLine;
    const std::string before = run.machine().snapshot();
    EXPECT_EQ(run.run(commandLine, "answer OK\n"), exitcode::PackageError);
    EXPECT_EQ(run.messages(), Lines{invalidFile(commandLine)});
    EXPECT_EQ(run.machine().snapshot(), before);
  }
}

// A foreign log speaks for its own folder, whatever its name (an install that ended before its
// entry, an earlier edition's log renamed): its files and folders inside that folder, at any
// depth, and its shortcuts to files inside it go; its other records, and any that climb out of the
// folder, are passed over.
TEST(Zapura, AForeignLogActsOnlyInItsOwnFolder) {
  for (const std::string name : {"UnInstall.VLQUninstall", "Fattura.VLQUninstall"}) {
    SCOPED_TRACE(name);
    UninstallRun run;
    const Bystanders kept(run);
    const std::string log = kFolder + name;
    run.machine().writeFile(kFolder + "B\\dati.txt", "D");
    run.machine().writeFile(kFolder + "prog.exe", "P");
    run.writeShortcut("C:\\WINDOWS\\Desktop\\Demo.lnk", kFolder + "prog.exe");
    run.writeShortcut("C:\\WINDOWS\\Desktop\\Word.lnk", "C:\\Documenti\\tesi.doc");
    run.writeShortcut("C:\\WINDOWS\\Desktop\\Cartella.lnk", kFolder + "B\\");
    Lines records = {"d" + kFolder,
                     "d" + kFolder + "B\\",
                     "f" + kFolder + "B\\dati.txt",
                     "f" + kFolder + "prog.exe",
                     "f" + kFolder + "..\\..\\Documenti\\tesi.doc",
                     "f" + kFolder + "B\\...\\..\\..\\..\\Scaricati\\mare.jpg",
                     "fC:\\WINDOWS\\Desktop\\Demo.lnk",
                     "fC:\\WINDOWS\\Desktop\\Word.lnk",
                     "fC:\\WINDOWS\\Desktop\\Cartella.lnk"};
    const Lines outside = Bystanders::records();
    records.insert(records.end(), outside.begin(), outside.end());
    run.writeLog(records, log);
    std::string logName = log;  // as a shell may spell it
    std::transform(logName.begin(), logName.end(), logName.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    EXPECT_EQ(run.run(logName, "answer Yes\nanswer OK\n"), 0);
    EXPECT_EQ(run.messages(), (Lines{confirmation(logName, "Yes"), kDone}));
    for (const char* gone : {"C:\\Prog\\A\\", "C:\\WINDOWS\\Desktop\\Demo.lnk"})
      EXPECT_FALSE(run.exists(gone)) << gone;
    for (const std::string& there : Bystanders::files()) EXPECT_TRUE(run.exists(there)) << there;
    for (const char* there :
         {"C:\\WINDOWS\\Desktop\\Word.lnk", "C:\\WINDOWS\\Desktop\\Cartella.lnk"})
      EXPECT_TRUE(run.exists(there)) << there;
    EXPECT_TRUE(run.keyExists(regroot::LocalMachine, std::string(kUninstallListKey) + "\\Altro"));
    EXPECT_EQ(ClassDefaultValue(run.registry(), ".txt"), "txtfile");
  }
}

// A level of dots alone climbs however many dots it has, blanks among them or not, as Windows may
// read any of them as ".."; a level that holds anything else, or no dot, does not.
TEST(LogTrust, ALevelOfDotsAloneClimbsWhateverItsDots) {
  const struct {
    const char* path;
    bool climbs;
  } cases[] = {
      {"C:\\Prog\\..\\x", true},    {"C:\\Prog\\...\\x", true},  {"C:\\Prog\\....", true},
      {"C:\\Prog\\. .\\x", true},   {"C:\\Prog\\.. \\x", true},  {"C:\\Prog/.../x", true},
      {"C:\\Prog\\...a\\x", false}, {"C:\\Prog\\a.b\\x", false}, {"C:\\Prog\\ \\x", false},
      {"C:\\Prog\\\\x", false},
  };
  for (const auto& c : cases) EXPECT_EQ(climbs(c.path), c.climbs) << c.path;
}

// A link inside the folders a log speaks for is never followed, whether the log is known or
// foreign: what lies behind it stays, and the record is left, so the log and what it names stay
// for a look. A link above those folders is followed, as the install followed it.
TEST(Zapura, ARecordReachedThroughALinkIsLeft) {
  const std::string trap = "C:\\Giochi\\Trap\\";
  const std::string log = trap + "UnInstall.VLQUninstall";
  for (const bool known : {false, true}) {
    SCOPED_TRACE(known ? "known" : "foreign");
    UninstallRun run;
    run.machine().writeFile("C:\\WINDOWS\\vittima.ini", "V");
    run.machine().writeFile(trap + "gioco.exe", "G");
    run.linkFolder(trap + "win", "C:\\WINDOWS");
    const Lines records = {"d" + trap, "f" + trap + "gioco.exe", "d" + trap + "win\\",
                           "f" + trap + "win\\vittima.ini"};
    run.writeLog(records, log);
    if (known) run.remember(log);
    EXPECT_EQ(run.run(log, "answer Yes\nanswer OK\n"), exitcode::DoneWithFailures);
    EXPECT_TRUE(run.exists("C:\\WINDOWS\\vittima.ini"));
    EXPECT_FALSE(run.exists(trap + "gioco.exe"));
    EXPECT_EQ(run.logOf(log),
              (Lines{"d" + trap, "d" + trap + "win\\", "f" + trap + "win\\vittima.ini"}));
    EXPECT_EQ(run.known(log), known);
  }
}

// Folders go deepest first: a log that carries an earlier install's records after a later one's
// removes the earlier install's outer folder that holds the later install's inner one.
TEST(Zapura, FoldersAreRemovedDeepestFirst) {
  const std::string log = "C:\\Prog\\A\\B\\UnInstall.VLQUninstall";
  UninstallRun run;
  run.machine().makeFolder("C:\\Prog\\A\\B\\C");
  run.machine().makeFolder("C:\\Prog\\D");
  run.writeLog({"dC:\\Prog\\A\\B\\", "dC:\\Prog\\A\\B\\C\\", "dC:\\Prog\\", "dC:\\Prog\\D\\",
                "dC:\\Prog\\A\\"},
               log);
  run.remember(log);
  EXPECT_EQ(run.run(log, "answer Yes\nanswer OK\n"), 0);
  EXPECT_FALSE(run.exists("C:\\Prog\\"));
}

// A line longer than any path is no record: the invalid-file message, the earlier lines done.
TEST(Zapura, ALineLongerThanAnyPathIsMalformed) {
  UninstallRun run;
  run.machine().writeFile(kFolder + "a.txt", "A");
  run.machine().writeFile(kFolder + "b.txt", "B");
  run.writeLog({"d" + kFolder, "f" + kFolder + "a.txt", "f" + kFolder + std::string(40000, 'x'),
                "f" + kFolder + "b.txt"});
  run.remember();
  EXPECT_EQ(run.run(kLog, "answer Yes\nanswer OK\n"), exitcode::PackageError);
  EXPECT_EQ(run.messages(), (Lines{confirmation(kLog, "Yes"), invalidFile(kLog)}));
  EXPECT_FALSE(run.exists(kFolder + "a.txt"));
  EXPECT_TRUE(run.exists(kFolder + "b.txt"));
  EXPECT_TRUE(run.exists(kLog));
}

// A file that cannot be deleted (read-only here; one in use takes the same way) leaves the log and
// the entry for a second run: the log keeps what is left, the last message names it, and the run
// ends as done with failures. Once the cause is gone, the second run finishes.
TEST(Zapura, AFileThatCannotBeDeletedKeepsTheLogAndTheEntryForASecondRun) {
  UninstallRun run;
  const std::string entryKey = kEntry + "\\";
  run.machine().writeFile(kFolder + "demo.exe", "P");
  run.machine().writeFile(kFolder + "B\\dati.txt", "D");
  run.machine().writeFile(kFolder + "leggimi.txt", "L");
  run.files().setAttributes(kFolder + "demo.exe", fileattr::ReadOnly);
  CreateRegistryKey(run.registry(), "Software\\Demo", regroot::LocalMachine);
  const Lines records = {"d" + kFolder,
                         "d" + kFolder + "B\\",
                         "f" + kFolder + "B\\dati.txt",
                         "f" + kFolder + "demo.exe",
                         "f" + kFolder + "leggimi.txt",
                         "Software\\Demo\\",
                         entryKey};
  run.writeLog(records);
  run.remember();
  run.listInPrograms();
  EXPECT_EQ(run.run(kLog, "answer Yes\nanswer OK\n"), exitcode::DoneWithFailures);
  ASSERT_EQ(run.messages().size(), 2u);
  EXPECT_EQ(run.messages()[1],
            "msgbox title=\"Zapura\" text=\"La disinstallazione non è stata completata: questi "
            "elementi non sono stati rimossi:\\n\\nC:\\\\Prog\\\\A\\\\demo.exe\\n\\nChiudere i "
            "programmi che li stanno usando, poi avviare di nuovo la disinstallazione per "
            "rimuoverli.\" style=48 answer=OK");
  EXPECT_EQ(run.logOf(), (Lines{"d" + kFolder, "f" + kFolder + "demo.exe", entryKey}));
  EXPECT_FALSE(run.exists(kFolder + "B\\"));
  EXPECT_FALSE(run.exists(kFolder + "leggimi.txt"));
  EXPECT_FALSE(run.exists(kFolder + kReplacementCopyName));
  EXPECT_FALSE(run.keyExists(regroot::LocalMachine, "Software\\Demo"));
  EXPECT_TRUE(run.keyExists(regroot::LocalMachine, kEntry));
  EXPECT_TRUE(run.known());

  run.files().setAttributes(kFolder + "demo.exe", fileattr::Archive);
  EXPECT_EQ(run.run(kLog, "answer Yes\nanswer OK\n"), 0);
  EXPECT_EQ(run.messages(), (Lines{confirmation(kLog, "Yes"), kDone}));
  EXPECT_FALSE(run.exists(kFolder));
  EXPECT_FALSE(run.keyExists(regroot::LocalMachine, kEntry));
  EXPECT_FALSE(run.known());
}

// More left than the message names: the first ten, then how many more.
TEST(Zapura, TheMessageNamesTenOfWhatIsLeftAndCountsTheRest) {
  UninstallRun run;
  Lines records = {"d" + kFolder};
  for (int i = 0; i < 12; ++i) {
    const std::string file = kFolder + "f" + std::to_string(i) + ".txt";
    run.machine().writeFile(file, "F");
    run.files().setAttributes(file, fileattr::ReadOnly);
    records.push_back("f" + file);
  }
  run.writeLog(records);
  run.remember();
  EXPECT_EQ(run.run(kLog, "answer Yes\nanswer OK\n"), exitcode::DoneWithFailures);
  ASSERT_EQ(run.messages().size(), 2u);
  const std::string message = run.messages()[1];
  EXPECT_NE(message.find("f9.txt\\ne altri 2 elementi."), std::string::npos) << message;
  EXPECT_EQ(message.find("f10.txt"), std::string::npos) << message;
  EXPECT_EQ(run.logOf(), records);
}

// The entry's UninstallString names the log however it is written: the uninstaller's path in
// quotes or not, blanks in it, the log's path in quotes, another case. A listed log is carried
// out whole whatever its name.
TEST(Zapura, AListedLogIsNamedByItsEntryHoweverWritten) {
  const std::string log = "C:\\Prog\\A\\Fattura.VLQUninstall";
  const std::string named[] = {
      "C:\\WINDOWS\\Zapura.exe " + log,
      "\"C:\\WINDOWS\\Zapura.exe\" \"" + log + "\"",
      "C:\\Mio Windows\\ZAPURA.EXE  c:\\prog\\a\\fattura.vlquninstall",
  };
  for (const std::string& uninstallString : named) {
    SCOPED_TRACE(uninstallString);
    UninstallRun run;
    const Bystanders kept(run);
    run.listInPrograms(uninstallString);
    run.writeLog(Bystanders::records(), log);
    EXPECT_EQ(run.run(log, "answer Yes\nanswer OK\n"), 0);
    EXPECT_EQ(run.messages(), (Lines{confirmation(log, "Yes"), kDone}));
    EXPECT_FALSE(run.exists("C:\\Documenti\\"));
    EXPECT_FALSE(run.keyExists(regroot::LocalMachine, std::string(kUninstallListKey) + "\\Altro"));
    EXPECT_EQ(ClassDefaultValue(run.registry(), ".txt"), "evilfile");
  }
  EXPECT_EQ(loggedPathOf("C:\\WINDOWS\\Altro.exe " + log), std::nullopt);
  EXPECT_EQ(loggedPathOf("C:\\WINDOWS\\Zapura.exe.bak " + log), std::nullopt);
  EXPECT_EQ(loggedPathOf("C:\\WINDOWS\\Zapura.exe"), "");
}

// A last line without its line end is a record cut short: passed over, the lines before it done.
TEST(Zapura, ARecordCutShortIsPassedOver) {
  UninstallRun run;
  run.machine().writeFile(kFolder + "a.txt", "A");
  run.machine().writeFile(kFolder + "b.txt", "B");
  run.writeLog({"d" + kFolder, "f" + kFolder + "a.txt"}, kLog, "f" + kFolder + "b.txt");
  run.remember();
  EXPECT_EQ(run.run(kLog, "answer Yes\nanswer OK\n"), 0);
  EXPECT_EQ(run.messages(), (Lines{confirmation(kLog, "Yes"), kDone}));
  EXPECT_FALSE(run.exists(kFolder + "a.txt"));
  EXPECT_TRUE(run.exists(kFolder + "b.txt"));
  EXPECT_FALSE(run.exists(kLog));
}

// A replacing copy that a kill cut short keeps no folder of the install.
TEST(Zapura, AReplacingCopyLeftByAKillGoesWithItsFolder) {
  UninstallRun run;
  run.machine().writeFile(kFolder + kReplacementCopyName, "half");
  run.writeLog({"d" + kFolder});
  run.listInPrograms();
  EXPECT_EQ(run.run(kLog, "answer Yes\nanswer OK\n"), 0);
  EXPECT_FALSE(run.exists(kFolder));
}

TEST(Zapura, ACommandLineInOnePairOfQuotesLosesThem) {
  EXPECT_EQ(uninstallCommandLine("\"C:\\Mio Prog\\UnInstall.VLQUninstall\""),
            "C:\\Mio Prog\\UnInstall.VLQUninstall");
  EXPECT_EQ(uninstallCommandLine("\"\""), "");
  EXPECT_EQ(uninstallCommandLine("C:\\Mio Prog\\UnInstall.VLQUninstall"),
            "C:\\Mio Prog\\UnInstall.VLQUninstall");
  EXPECT_EQ(uninstallCommandLine("\"a\" \"b\""), "\"a\" \"b\"");
  EXPECT_EQ(uninstallCommandLine("\""), "\"");
}

// Options are whole words at the start of the line; what follows them is read as a line without
// options is, and a line that begins otherwise is the log's path whole.
TEST(Zapura, OptionsComeFirstAndTheRestIsTheLog) {
  const struct {
    std::string line;
    bool silent;
    std::optional<std::string> runLog;
    std::string logPath;
  } cases[] = {
      {"/S C:\\Prog\\A\\UnInstall.VLQUninstall", true, std::nullopt,
       "C:\\Prog\\A\\UnInstall.VLQUninstall"},
      {"/s  /log=C:\\z.txt \"C:\\Mio Prog\\\"", true, "C:\\z.txt", "C:\\Mio Prog\\"},
      {"/LOG=\"C:\\mie note\\z.txt\" /S C:\\A\\", true, "C:\\mie note\\z.txt", "C:\\A\\"},
      {"/LOG=C:\\z.txt C:\\A\\", false, "C:\\z.txt", "C:\\A\\"},
      {"/S", true, std::nullopt, ""},
      {"C:\\A\\UnInstall.VLQUninstall /S", false, std::nullopt, "C:\\A\\UnInstall.VLQUninstall /S"},
      {"/Setup\\UnInstall.VLQUninstall", false, std::nullopt, "/Setup\\UnInstall.VLQUninstall"},
      {"/S/LOG=a C:\\A\\", false, std::nullopt, "/S/LOG=a C:\\A\\"},
      {"/LOG= C:\\A\\", false, std::nullopt, "/LOG= C:\\A\\"},
      {"/LOG=\"C:\\z.txt C:\\A\\", false, std::nullopt, "/LOG=\"C:\\z.txt C:\\A\\"},
      {"/LOGFILE=z C:\\A\\", false, std::nullopt, "/LOGFILE=z C:\\A\\"},
      {"/S /X C:\\A\\", true, std::nullopt, "/X C:\\A\\"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    const UninstallCommand command = readUninstallCommandLine(c.line);
    EXPECT_EQ(command.silent, c.silent);
    EXPECT_EQ(command.runLogFile, c.runLog);
    EXPECT_EQ(command.logPath, c.logPath);
  }
  // The entry's quiet command names the same log as its UninstallString.
  EXPECT_EQ(loggedPathOf("C:\\WINDOWS\\Zapura.exe /S " + kLog), kLog);
}

// With /S the run presents nothing: the question is taken as Yes, every other message answered OK
// unseen, and each end is told by its exit code.
TEST(Zapura, SilentlyEachEndIsInTheExitCode) {
  const struct {
    std::string name, commandLine;
    Lines records;
    bool readOnly;  // prog.exe cannot be deleted
    int exitCode;
    bool removed;  // prog.exe and the log are gone
  } cases[] = {
      {"done",
       "/S " + kLog,
       {"d" + kFolder, "f" + kFolder + "prog.exe"},
       false,
       exitcode::Done,
       true},
      {"no log named", "/S", {"d" + kFolder}, false, exitcode::PackageError, false},
      {"a log that is not there",
       "/S " + kFolder + "Altro.log",
       {"d" + kFolder},
       false,
       exitcode::PackageError,
       false},
      {"a malformed line",
       "/S " + kLog,
       {"d" + kFolder, ".abc", "f" + kFolder + "prog.exe"},
       false,
       exitcode::PackageError,
       false},
      {"a file that cannot be deleted",
       "/S " + kLog,
       {"d" + kFolder, "f" + kFolder + "prog.exe"},
       true,
       exitcode::DoneWithFailures,
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    UninstallRun run;
    run.machine().writeFile(kFolder + "prog.exe", "P");
    if (c.readOnly) run.files().setAttributes(kFolder + "prog.exe", fileattr::ReadOnly);
    run.writeLog(c.records);
    run.remember();
    EXPECT_EQ(run.run(c.commandLine, ""), c.exitCode);
    for (const std::string& message : run.messages())
      EXPECT_TRUE(message.ends_with(" answer=Yes") || message.ends_with(" answer=OK")) << message;
    EXPECT_EQ(run.exists(kFolder + "prog.exe"), !c.removed);
    EXPECT_EQ(run.exists(kLog), !c.removed);
  }
}

// The run log: the options, the log, each record's outcome (a Windows error with its number and
// text), the answer, the end and the exit code, as UTF-8 lines.
TEST(Zapura, TheRunLogTellsEachRecordsOutcome) {
  UninstallRun run;
  run.machine().writeFile(kFolder + "prog.exe", "P");
  run.machine().writeFile(kFolder + "sola lettura.txt", "R");
  run.files().setAttributes(kFolder + "sola lettura.txt", fileattr::ReadOnly);
  CreateRegistryKey(run.registry(), ".abc", regroot::ClassesRoot);
  CreateRegistryKey(run.registry(), "Software\\Demo", regroot::LocalMachine);
  run.writeLog({"d" + kFolder, "d" + kFolder + "Vuota\\", "f" + kFolder + "prog.exe",
                "f" + kFolder + "mancante.txt", "f" + kFolder + "sola lettura.txt",
                ".abc/città"_ansi, "Software\\Demo\\", "Software\\Assente\\", kEntry + "\\"});
  run.machine().makeFolder(kFolder + "Vuota");
  run.remember();
  run.listInPrograms();
  const std::string runLog = "C:\\Registro di Zapura.txt";
  EXPECT_EQ(run.run("/S /LOG=\"" + runLog + "\" " + kLog, ""), exitcode::DoneWithFailures);
  const std::string text = run.files().readFile(runLog);
  EXPECT_EQ(logLines(text),
            (Lines{
                "Zapura: disinstallazione",
                "Opzioni: /S /LOG=\"" + runLog + "\"",
                "Log indicato: " + kLog,
                "Log: " + kLog,
                "Conferma: sì",
                "File rimosso: " + kFolder + "prog.exe",
                "File non presente: " + kFolder + "mancante.txt",
                "File non rimosso: " + kFolder + "sola lettura.txt (errore 5: accesso negato)",
                "Tipo di file ripristinato: .abc = città",
                "Chiave rimossa: HKEY_LOCAL_MACHINE\\Software\\Demo\\",
                "Chiave non presente: HKEY_LOCAL_MACHINE\\Software\\Assente\\",
                "Cartella rimossa: " + kFolder + "Vuota\\",
                "Cartella lasciata: " + kFolder + " (errore 145: la directory non è vuota)",
                "Log ridotto a ciò che resta: " + kLog,
                "Chiave mantenuta: HKEY_LOCAL_MACHINE\\" + kEntry + "\\",
                "Esito: disinstallazione incompleta, elementi non rimossi: 1",
                "Codice di uscita: 7",
            }))
      << text;
  EXPECT_TRUE(text.ends_with("\r\n"));

  // With a person: the answer No, and nothing done.
  EXPECT_EQ(run.run("/log=\"" + runLog + "\" " + kLog, "answer No\n"), exitcode::UserQuit);
  EXPECT_EQ(run.messages(), Lines{confirmation(kLog, "No")});
  EXPECT_EQ(logLines(run.files().readFile(runLog)),
            (Lines{"Zapura: disinstallazione", "Opzioni: /log=\"" + runLog + "\"",
                   "Log indicato: " + kLog, "Log: " + kLog, "Conferma: no",
                   "Esito: nulla è stato cambiato", "Codice di uscita: 1"}));
}

// A run log that cannot be made ends the run before anything is done: silently with its exit code
// alone, with a person after a message that names the file.
TEST(Zapura, ARunLogThatCannotBeMadeEndsTheRunFirst) {
  for (const bool silent : {true, false}) {
    SCOPED_TRACE(silent ? "/S" : "with a person");
    UninstallRun run;
    run.machine().writeFile(kFolder + "prog.exe", "P");
    run.writeLog({"d" + kFolder, "f" + kFolder + "prog.exe"});
    run.remember();
    const std::string runLog = "C:\\Nessuna\\z.txt";
    EXPECT_EQ(
        run.run((silent ? "/S /LOG=" : "/LOG=") + runLog + " " + kLog, silent ? "" : "answer OK\n"),
        exitcode::OptionsRefused);
    // Answered unseen in a silent run.
    EXPECT_EQ(run.messages(),
              Lines{"msgbox title=\"Zapura\" text=\"Il file di registro "
                    "C:\\\\Nessuna\\\\z.txt non può essere creato.\" style=16 answer=OK"});
    EXPECT_TRUE(run.exists(kFolder + "prog.exe"));
    EXPECT_TRUE(run.exists(kLog));
  }
}

}  // namespace
}  // namespace vlq::test
