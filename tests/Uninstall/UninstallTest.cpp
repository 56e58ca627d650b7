// Runs of the uninstaller Zapura on a fresh sandbox machine: a log written by the test, the
// command line, the answers, and what is left of the machine afterwards.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Setup/Modulo1.h"
#include "Setup/install/FaultyFileSystem.h"
#include "Setup/wizard/WizardMachine.h"
#include "Uninstall/CommandLine.h"
#include "Uninstall/F_Uninstall.h"
#include "Uninstall/LogTrust.h"
#include "Uninstall/UninstallProgram.h"
#include "forms/ExitCodes.h"
#include "forms/Transcript.h"
#include "forms/script/ScriptHost.h"
#include "platform/Errors.h"
#include "platform/SharedNames.h"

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

  int run(const std::string& commandLine, const std::string& script) {
    return run(commandLine, script, machine_->platform());
  }
  // The same on another platform (one over the machine's, say).
  int run(const std::string& commandLine, const std::string& script, Platform& platform) {
    transcript_ = std::make_unique<forms::Transcript>();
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
  EXPECT_EQ(run.run(kLog, "answer Yes\nanswer OK\n"), 0);
  EXPECT_FALSE(run.exists(kFolder));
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

// A user's documents, another program's uninstall entry and the type of .txt, which only a log of
// their own install could change.
struct Bystanders {
  explicit Bystanders(UninstallRun& run) {
    run.machine().writeFile("C:\\Documenti\\tesi.doc", "T");
    run.machine().writeFile("C:\\Scaricati\\mare.jpg", "M");
    run.listInPrograms("C:\\WINDOWS\\Zapura.exe C:\\Altro\\UnInstall.VLQUninstall",
                       std::string(kUninstallListKey) + "\\Altro");
    CreateRegistryKey(run.registry(), ".txt", regroot::ClassesRoot);
    SetRegistryValue(run.registry(), regroot::ClassesRoot, ".txt", "", "txtfile", regtype::Sz);
  }
  static Lines records() {
    return {"fC:\\Documenti\\tesi.doc", "fC:\\Scaricati\\mare.jpg", "dC:\\Documenti\\",
            std::string(kUninstallListKey) + "\\Altro\\", ".txt/evilfile"};
  }
};

// A log that no entry of the list of programs names, and that does not lie in the folder its
// first folder record names under the installer's log name, is refused before the question:
// nothing changes.
TEST(Zapura, ALogOfNoInstallIsRefusedBeforeTheQuestion) {
  const Lines bystanders = Bystanders::records();
  auto with = [&](Lines first) {
    first.insert(first.end(), bystanders.begin(), bystanders.end());
    return first;
  };
  const struct {
    std::string name, log;
    Lines records;
  } cases[] = {
      {"an attachment", "C:\\Scaricati\\Fattura.VLQUninstall", with({})},
      {"an attachment naming its folder", "C:\\Scaricati\\Fattura.VLQUninstall",
       with({"dC:\\Scaricati\\"})},
      {"the log's name, another folder", "C:\\Scaricati\\UnInstall.VLQUninstall",
       with({"dC:\\Documenti\\"})},
      {"the log's name, no folder record", "C:\\Scaricati\\UnInstall.VLQUninstall", with({})},
      {"the log's name, a drive's root", "C:\\UnInstall.VLQUninstall", with({"dC:\\"})},
      {"a folder that climbs", "C:\\Scaricati\\UnInstall.VLQUninstall",
       with({"dC:\\Scaricati\\..\\"})},
      {"another program's log", "C:\\Scaricati\\Uninstall.vlq",
       with({"dC:\\Documenti\\Scaricati\\"})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    UninstallRun run;
    const Bystanders kept(run);
    run.writeLog(c.records, c.log);
    const std::string before = run.machine().snapshot();
    EXPECT_EQ(run.run(c.log, "answer OK\n"), exitcode::PackageError);
    EXPECT_EQ(run.messages(), Lines{invalidFile(c.log)});
    EXPECT_EQ(run.machine().snapshot(), before);
  }
}

// A log in its own folder, named by no entry (an install that ended before its entry, or the
// first log after a reinstall elsewhere): its files and folders inside that folder and its
// shortcuts go; its other records, and any that climb out of the folder, are passed over.
TEST(Zapura, AnUnlistedLogActsOnlyInItsOwnFolder) {
  UninstallRun run;
  const Bystanders kept(run);
  run.machine().writeFile(kFolder + "B\\dati.txt", "D");
  run.machine().writeFile("C:\\WINDOWS\\Desktop\\Demo.lnk", "L");
  Lines log = {"d" + kFolder,
               "d" + kFolder + "B\\",
               "f" + kFolder + "B\\dati.txt",
               "f" + kFolder + "..\\..\\Documenti\\tesi.doc",
               "f" + kFolder + "B\\...\\..\\..\\..\\Scaricati\\mare.jpg",
               "fC:\\WINDOWS\\Desktop\\Demo.lnk"};
  const Lines outside = Bystanders::records();
  log.insert(log.end(), outside.begin(), outside.end());
  run.writeLog(log);
  const std::string logName = "C:\\prog\\a\\uninstall.vlquninstall";  // as a shell may spell it
  EXPECT_EQ(run.run(logName, "answer Yes\nanswer OK\n"), 0);
  EXPECT_EQ(run.messages(), (Lines{confirmation(logName, "Yes"), kDone}));
  for (const char* gone : {"C:\\Prog\\A\\", "C:\\WINDOWS\\Desktop\\Demo.lnk"})
    EXPECT_FALSE(run.exists(gone)) << gone;
  for (const char* there : {"C:\\Documenti\\tesi.doc", "C:\\Scaricati\\mare.jpg"})
    EXPECT_TRUE(run.exists(there)) << there;
  EXPECT_TRUE(run.keyExists(regroot::LocalMachine, std::string(kUninstallListKey) + "\\Altro"));
  EXPECT_EQ(ClassDefaultValue(run.registry(), ".txt"), "txtfile");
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

}  // namespace
}  // namespace vlq::test
