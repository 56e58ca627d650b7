// vlq-machine, run as a package author runs it: a new machine, a snapshot and its comparison, the
// demo package installed by the native setup, the list of programs, opening files by their type,
// and the uninstall through the list, which runs the native zapura on the machine.

#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/wait.h>
#include "platform/Registry.h"
#include "platform/SharedNames.h"
#include "platform/sandbox/SandboxMachine.h"
#include "platform/sandbox/SandboxShellCommands.h"
#include "platform/sandbox/Utf16.h"
#include "support/HostProgramTest.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

using vlq::test::readHostFile;

class MachineTool : public vlq::test::HostProgramTest {
 protected:
  void SetUp() override {
    HostProgramTest::SetUp();
    machine_ = folder_ / "machine";
  }
  Result run(const std::string& environment, const fs::path& program,
             const std::vector<std::string>& args) {
    return runProgram(environment, program, args);
  }
  Result tool(const std::vector<std::string>& args, const std::string& environment = "") {
    return runProgram(environment, VLQ_MACHINE_TOOL, args);
  }

  // The steps of the demo's wizard up to the end of its install.
  static constexpr const char* kWalkToInstall =
      "key Enter\nclick O_Accetto(0)\nkey Enter\nkey Enter\nkey Enter\nkey Enter\nkey Enter\n"
      "key Enter\n";

  // Runs the native setup lying in the demo's package folder on the machine, with the script (none
  // when empty) and the command line's arguments; the package's Setup.f is setupF when it is
  // given.
  Result runDemoSetup(const std::string& script, const std::string& setupF = "",
                      const std::vector<std::string>& arguments = {}) {
    const fs::path package = machine_ / "drives" / "C" / "Temp" / "Demo";
    fs::remove_all(package);
    fs::create_directories(package);
    for (const auto& entry : fs::directory_iterator(VLQ_DEMO_PACKAGE))
      fs::copy_file(entry.path(), package / entry.path().filename());
    if (!setupF.empty()) std::ofstream(package / "Setup.f", std::ios::binary) << setupF;
    fs::copy_file(VLQ_NATIVE_SETUP, package / "setup");
    const std::string machine = "VLQ_MACHINE='" + machine_.string() + "'";
    if (script.empty()) return run(machine, package / "setup", arguments);
    const fs::path file = write("install.script", script);
    return run(machine + " VLQ_SCRIPT='" + file.string() + "'", package / "setup", arguments);
  }

  // Installs the demo package with the native setup lying in its package folder.
  void installDemo() {
    const Result setup = runDemoSetup(std::string(kWalkToInstall) + "answer OK\n");
    ASSERT_EQ(setup.exitCode, 0) << setup.output;
  }

  // Merges a registry file of code-page text (REGEDIT4) into the machine.
  void importRegistry(const std::string& lines) {
    const fs::path file = write("import.reg", "REGEDIT4\r\n\r\n" + lines);
    const Result import = tool({"reg", "import", machine_.string(), file.string()});
    ASSERT_EQ(import.exitCode, 0) << import.output;
  }

  fs::path machine_;
};

const std::string kDemoLog = "c:\\Programmi\\VLQ Demo\\UnInstall.VLQUninstall";

TEST_F(MachineTool, ANewMachineAndWhatChangesOnIt) {
  ASSERT_EQ(tool({"new", machine_.string()}).exitCode, 0);
  EXPECT_TRUE(fs::exists(machine_ / "machine.ini"));
  EXPECT_TRUE(fs::is_directory(machine_ / "drives" / "C" / "WINDOWS" / "Menu Avvio" / "Programmi"));
  const std::string snapshot = (folder_ / "before.txt").string();
  ASSERT_EQ(tool({"snapshot", machine_.string(), snapshot}).exitCode, 0);
  EXPECT_EQ(tool({"diff", machine_.string(), snapshot}).output, "");

  std::ofstream(machine_ / "drives" / "C" / "nuovo.txt", std::ios::binary) << "abc";
  fs::remove_all(machine_ / "drives" / "C" / "WINDOWS" / "SendTo");
  const Result diff = tool({"diff", machine_.string(), snapshot});
  EXPECT_EQ(diff.exitCode, 0);
  EXPECT_NE(diff.output.find("+ file C:\\nuovo.txt  3 bytes A "), std::string::npos) << diff.output;
  EXPECT_NE(diff.output.find("- folder C:\\WINDOWS\\SendTo\\"), std::string::npos) << diff.output;
}

TEST_F(MachineTool, ProgramsOpenAndUninstall) {
  ASSERT_EQ(tool({"new", machine_.string()}).exitCode, 0);
  installDemo();
  const std::string entry =
      "Demo Editor\n  DisplayName: Demo Editor 1.00\n  UninstallString: C:\\WINDOWS\\Zapura.exe "
      "c:\\Programmi\\VLQ Demo\\UnInstall.VLQUninstall\n";
  EXPECT_EQ(tool({"programs", machine_.string()}).output, entry);

  // A document opens with the program its type names, which is no program of this system.
  const Result document =
      tool({"open", machine_.string(), "c:\\Programmi\\VLQ Demo\\Esempi\\esempio.vdm"});
  EXPECT_EQ(document.exitCode, 10);  // nothing was run
  EXPECT_EQ(document.output,
            "not run (no program of this system): \"c:\\Programmi\\VLQ Demo\\demo.exe\" "
            "c:\\Programmi\\VLQ Demo\\Esempi\\esempio.vdm\n");

  // The uninstaller asks: without a script nothing runs.
  EXPECT_EQ(tool({"uninstall", machine_.string(), "Demo Editor"}).exitCode, 64);
  const fs::path answers = write("answers.script", "answer Yes\nanswer OK\n");
  const fs::path transcript = folder_ / "uninstall.txt";
  const Result uninstall =
      tool({"uninstall", machine_.string(), "Demo Editor 1.00", "--script", answers.string()},
           "VLQ_TRANSCRIPT='" + transcript.string() + "'");
  EXPECT_EQ(uninstall.exitCode, 0) << uninstall.output;
  EXPECT_NE(readHostFile(transcript).find("disinstallato correttamente"), std::string::npos);
  EXPECT_FALSE(fs::exists(machine_ / "drives" / "C" / "Programmi" / "VLQ Demo"));
  EXPECT_EQ(tool({"programs", machine_.string()}).output, "");
  EXPECT_EQ(
      tool({"uninstall", machine_.string(), "Demo Editor", "--script", answers.string()}).exitCode,
      10);
}

// An administrator's script: the demo installed by setup /S with its record of the run, then the
// command of its entry's QuietUninstallString run as it stands, with no script to answer anything:
// nothing is asked, the program is gone, and the exit codes say so.
TEST_F(MachineTool, TheQuietUninstallStringUninstallsWithoutAScript) {
  ASSERT_EQ(tool({"new", machine_.string()}).exitCode, 0);
  const Result help = runDemoSetup("", "", {"--help"});
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_NE(help.output.find("/OVERWRITE=ASK|ALL|NONE|OLDER"), std::string::npos) << help.output;
  const Result installed = runDemoSetup("", "", {"/S", "/LOG=C:\\setup.log"});
  ASSERT_EQ(installed.exitCode, 0) << installed.output;
  const std::string record = readHostFile(machine_ / "drives" / "C" / "setup.log");
  EXPECT_TRUE(record.ends_with("Fine: codice di uscita 0\r\n")) << record;
  std::string quiet;
  {
    const auto machine = vlq::sandbox::SandboxMachine::open(machine_, "");
    quiet = vlq::RegistryText(machine->platform().registry, vlq::regroot::LocalMachine,
                              std::string(vlq::kUninstallListKey) + "\\Demo Editor",
                              "QuietUninstallString");
  }
  EXPECT_EQ(quiet, "C:\\WINDOWS\\Zapura.exe /S " + kDemoLog);
  const vlq::sandbox::CommandLine command = vlq::sandbox::splitCommandLine(quiet);
  ASSERT_EQ(command.program, "C:\\WINDOWS\\Zapura.exe");
  const fs::path transcript = folder_ / "quiet.txt";
  const Result uninstall =
      run("VLQ_MACHINE='" + machine_.string() + "' VLQ_TRANSCRIPT='" + transcript.string() + "'",
          VLQ_NATIVE_ZAPURA, {command.arguments});
  EXPECT_EQ(uninstall.exitCode, 0) << uninstall.output;
  EXPECT_EQ(uninstall.output, "");
  // Its last message, which nobody saw, answered unseen.
  EXPECT_NE(readHostFile(transcript).find("disinstallato correttamente"), std::string::npos);
  EXPECT_FALSE(fs::exists(machine_ / "drives" / "C" / "Programmi" / "VLQ Demo"));
  EXPECT_EQ(tool({"programs", machine_.string()}).output, "");
}

// Windows drops one pair of quotes around the uninstaller's whole command line: the log's path in
// quotes, as an UninstallString may hold it, uninstalls through the list and by the native zapura.
TEST_F(MachineTool, AQuotedLogPathUninstalls) {
  const fs::path answers = write("answers.script", "answer Yes\nanswer OK\n");
  const std::string quotedLog = "\"" + kDemoLog + "\"";
  const std::string machine = "VLQ_MACHINE='" + machine_.string() + "' ";
  const std::string transcript = (folder_ / "uninstall.txt").string();
  const std::string environment =
      machine + "VLQ_SCRIPT='" + answers.string() + "' VLQ_TRANSCRIPT='" + transcript + "'";
  for (const bool throughTheList : {true, false}) {
    SCOPED_TRACE(throughTheList ? "vlq-machine uninstall" : "zapura");
    fs::remove_all(machine_);
    ASSERT_EQ(tool({"new", machine_.string()}).exitCode, 0);
    installDemo();
    ASSERT_TRUE(fs::exists(machine_ / "drives" / "C" / "Programmi" / "VLQ Demo"));
    Result uninstall;
    if (throughTheList) {
      importRegistry(
          "[HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Demo "
          "Editor]\r\n\"UninstallString\"=\"C:\\\\WINDOWS\\\\Zapura.exe \\\"c:\\\\Programmi\\\\VLQ "
          "Demo\\\\UnInstall.VLQUninstall\\\"\"\r\n");
      EXPECT_NE(tool({"programs", machine_.string()})
                    .output.find("UninstallString: C:\\WINDOWS\\Zapura.exe " + quotedLog + "\n"),
                std::string::npos);
      uninstall =
          tool({"uninstall", machine_.string(), "Demo Editor", "--script", answers.string()},
               "VLQ_TRANSCRIPT='" + transcript + "'");
    } else {
      uninstall = run(environment, VLQ_NATIVE_ZAPURA, {quotedLog});
    }
    EXPECT_EQ(uninstall.exitCode, 0) << uninstall.output;
    EXPECT_NE(readHostFile(transcript).find("disinstallato correttamente"), std::string::npos)
        << readHostFile(transcript);
    EXPECT_FALSE(fs::exists(machine_ / "drives" / "C" / "Programmi" / "VLQ Demo"));
    EXPECT_EQ(tool({"programs", machine_.string()}).output, "");
  }
}

// The export into a file is regedit's, UTF-16 after a byte-order mark, as on a standard output
// that is no terminal; a terminal gets UTF-8 text. An empty KEY is the whole registry.
TEST_F(MachineTool, TheRegistryExportsIntoAFileOrAsTextOnATerminal) {
  ASSERT_EQ(tool({"new", machine_.string()}).exitCode, 0);
  importRegistry("[HKEY_CURRENT_USER\\Software\\Prova]\r\n\"Luogo\"=\"citt\xE0\"\r\n");
  const std::string key = "HKEY_CURRENT_USER\\Software\\Prova";
  const std::string expectedText =
      "Windows Registry Editor Version 5.00\n\n[" + key + "]\n\"Luogo\"=\"citt\u00e0\"\n\n";
  const auto textOf = [](const std::string& file) {
    EXPECT_EQ(file.substr(0, 2), "\xFF\xFE");
    std::string text = vlq::sandbox::utf16ToUtf8(
        vlq::sandbox::littleEndianToUtf16(std::string_view(file).substr(2)));
    std::erase(text, '\r');
    return text;
  };

  const fs::path keyFile = folder_ / "prova.reg";
  ASSERT_EQ(tool({"reg", "export", machine_.string(), key, keyFile.string()}).exitCode, 0);
  const std::string keyExport = readHostFile(keyFile);
  EXPECT_EQ(textOf(keyExport), expectedText);
  EXPECT_EQ(tool({"reg", "export", machine_.string(), key}).output, keyExport);

  const fs::path wholeFile = folder_ / "all.reg";
  ASSERT_EQ(tool({"reg", "export", machine_.string(), "", wholeFile.string()}).exitCode, 0);
  const std::string whole = readHostFile(wholeFile);
  EXPECT_EQ(tool({"reg", "export", machine_.string()}).output, whole);
  EXPECT_NE(textOf(whole).find("[HKEY_CURRENT_USER\\Software\\Prova]\n"), std::string::npos);
  EXPECT_NE(textOf(whole).find("Shell Folders]\n"), std::string::npos);

  // On a terminal (script gives the tool one; its line discipline ends lines in CR LF).
  const std::string command =
      std::string(VLQ_MACHINE_TOOL) + " reg export \"" + machine_.string() + "\" \"" + key + "\"";
  Result terminal = run("", "script", {"-qec", command, "/dev/null"});
  EXPECT_EQ(terminal.exitCode, 0);
  std::erase(terminal.output, '\r');
  EXPECT_EQ(terminal.output, expectedText);
}

// diff with a copy of the install's log and its package tells for each change whether the log
// names it, or which kind of change the install never logs. The changes are made by hand here: a
// file of the user in a logged folder is no value of setup.r, only a file the log does not name.
TEST_F(MachineTool, DiffWithTheLogTellsWhyEachChangeIsLeft) {
  ASSERT_EQ(tool({"new", machine_.string()}).exitCode, 0);
  const std::string before = (folder_ / "before.txt").string();
  ASSERT_EQ(tool({"snapshot", machine_.string(), before}).exitCode, 0);
  const fs::path drive = machine_ / "drives" / "C";
  fs::create_directories(drive / "Prog" / "A");
  fs::create_directories(drive / "WINDOWS" / "SYSTEM" / "Sub");
  fs::create_directories(drive / "Menu" / "Gruppo");
  for (const fs::path& file :
       {drive / "Menu" / "Gruppo" / "UnInstall P.lnk", drive / "Prog" / "A" / "named.txt",
        drive / "Prog" / "A" / "utente.txt", drive / "WINDOWS" / "Zapura.exe",
        drive / "WINDOWS" / "SYSTEM" / "x.dll", drive / "WINDOWS" / "SYSTEM" / "Sub" / "y.dll"})
    std::ofstream(file, std::ios::binary) << "x";
  const std::string uninstallKey =
      "HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall";
  importRegistry(
      "[" + uninstallKey + "]\r\n[" + uninstallKey + "\\P]\r\n\"DisplayName\"=\"P 1\"\r\n" +
      "[HKEY_CLASSES_ROOT\\.txt]\r\n@=\"txtfileA\"\r\n"
      "[HKEY_CLASSES_ROOT\\txtfileA]\r\n@=\"Testo\"\r\n"
      "[HKEY_CLASSES_ROOT\\.nuova]\r\n@=\"nuovafileA\"\r\n"
      "[HKEY_CLASSES_ROOT\\.VLQUninstall]\r\n@=\"VLQUninstall\"\r\n"
      "[HKEY_CLASSES_ROOT\\VLQUninstall\\Shell]\r\n@=\"Disinstalla\"\r\n"
      "[HKEY_CURRENT_USER\\Software\\Pkg]\r\n[HKEY_CURRENT_USER\\Software\\Pkg\\App]"
      "\r\n\"Nome\"=\"v\"\r\n\"a\\\\b\"=\"w\"\r\n"
      "\"Altro\"=\"z\"\r\n"
      "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Altro]\r\n\"x\"=\"y\"\r\n"
      "[HKEY_LOCAL_MACHINE\\SOFTWARE\\VLQ-Setup]\r\n"
      "[HKEY_LOCAL_MACHINE\\SOFTWARE\\VLQ-Setup\\UninstallLogs]\r\n"
      "\"c:\\\\altro\\\\uninstall.vlquninstall\"=\"C:\\\\Altro\\\\UnInstall.VLQUninstall\"\r\n");
  const fs::path log = write("log.txt",
                             "dC:\\Prog\\A\\\r\nfc:\\prog\\a\\named.txt\r\n.txt/txtfile\r\n"
                             "fC:\\Menu\\Gruppo\\UnInstall P.lnk\r\n"
                             "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\P\\\r\n");
  fs::create_directories(folder_ / "package");
  std::ofstream(folder_ / "package" / "setup.r", std::ios::binary)
      << "1,\"Software\\Pkg\\App\",\"Nome\",\"v\",0\r\n"
         "1,\"Software\\Pkg\\App\",\"a\\b\",\"w\",0\r\n"
         "1,\"Software\\Pkg\\App\",\"Altro\",\"z\",7\r\n";
  const Result diff = tool({"diff", machine_.string(), before, "--log", log.string(), "--package",
                            (folder_ / "package").string()});
  ASSERT_EQ(diff.exitCode, 0) << diff.output;

  const std::string named = "named by the log", notNamed = "not named by the log";
  const std::string type =
      notNamed + ": a file type written by an association (the log names only earlier types)";
  const std::string noType =
      notNamed + ": an extension that had no file type before (nothing to put back)";
  const std::string logType =
      notNamed + ": the file type of uninstall logs, shared by every installed program";
  const std::string setupKey = notNamed + ": a key of setup.r, or made on the way to one";
  const std::string logList =
      notNamed + ": the list of the machine's uninstall logs, shared by every installed program";
  const std::string classes = "HKEY_LOCAL_MACHINE\\SOFTWARE\\Classes\\";
  const struct {
    std::string change, reason;
  } cases[] = {
      {"+ folder C:\\Prog\\A\\", named},
      {"+ folder C:\\Prog\\", notNamed},
      {"+ file C:\\Prog\\A\\named.txt", named},
      {"+ file C:\\Prog\\A\\utente.txt", notNamed},
      {"+ file C:\\WINDOWS\\Zapura.exe",
       notNamed + ": the uninstaller's copy, shared by every installed program"},
      {"+ file C:\\WINDOWS\\SYSTEM\\x.dll",
       notNamed + ": copied to the Windows, system or fonts folder without a sub-path"},
      {"+ file C:\\WINDOWS\\SYSTEM\\Sub\\y.dll", notNamed},
      {"+ folder C:\\WINDOWS\\SYSTEM\\Sub\\", notNamed},
      {"+ file C:\\Menu\\Gruppo\\UnInstall P.lnk", named},
      {"+ folder C:\\Menu\\Gruppo\\",
       notNamed + ": the folder of a logged shortcut, made by the shell with it"},
      {"+ folder C:\\Menu\\",
       notNamed + ": the folder of a logged shortcut, made by the shell with it"},
      {"+ key " + uninstallKey + "\\P", named},
      {"+ value " + uninstallKey + "\\P\\\"DisplayName\"", named},
      {"+ key " + uninstallKey, notNamed + ": a key made on the way to the logged key"},
      {"~ value " + classes + ".txt\\@", named + ", which puts back the file type it had before"},
      {"+ key " + classes + "txtfileA", type},
      {"+ value " + classes + "txtfileA\\@", type},
      {"+ key " + classes + ".nuova", noType},
      {"+ value " + classes + ".nuova\\@", noType},
      {"+ key " + classes + ".VLQUninstall", logType},
      {"+ value " + classes + ".VLQUninstall\\@", logType},
      {"+ key " + classes + "VLQUninstall\\Shell", logType},
      {"+ value " + classes + "VLQUninstall\\Shell\\@", logType},
      {"+ key HKEY_CURRENT_USER\\Software\\Pkg\\App", setupKey},
      {"+ key HKEY_CURRENT_USER\\Software\\Pkg", setupKey},
      {"+ value HKEY_CURRENT_USER\\Software\\Pkg\\App\\\"Nome\"",
       notNamed + ": a value of setup.r"},
      {"+ value HKEY_CURRENT_USER\\Software\\Pkg\\App\\\"a\\\\b\"",
       notNamed + ": a value of setup.r"},
      {"+ value HKEY_CURRENT_USER\\Software\\Pkg\\App\\\"Altro\"",
       notNamed},  // its record's type code 7 writes nothing
      {"+ key HKEY_LOCAL_MACHINE\\SOFTWARE\\Altro", notNamed},
      {"+ value HKEY_LOCAL_MACHINE\\SOFTWARE\\Altro\\\"x\"", notNamed},
      {"+ key HKEY_LOCAL_MACHINE\\SOFTWARE\\VLQ-Setup\\UninstallLogs", logList},
      {"+ key HKEY_LOCAL_MACHINE\\SOFTWARE\\VLQ-Setup", logList},
      // a log of another install, still there
      {"+ value HKEY_LOCAL_MACHINE\\SOFTWARE\\VLQ-Setup\\UninstallLogs\\\"c:\\\\altro\\\\"
       "uninstall.vlquninstall\"",
       notNamed},
  };
  std::istringstream lines(diff.output);
  std::map<std::string, std::string> reasons;  // each change's line -> the reason below it
  for (std::string change, reason; std::getline(lines, change) && std::getline(lines, reason);)
    reasons[change.substr(0, change.find("  "))] = reason;
  for (const auto& c : cases) {
    ASSERT_TRUE(reasons.contains(c.change)) << c.change << "\n" << diff.output;
    EXPECT_EQ(reasons[c.change], "    " + c.reason) << c.change;
  }
  EXPECT_EQ(reasons.size(), std::size(cases)) << diff.output;
}

// The native programs' ends, each with its exit code, in the order a deployment script would meet
// them on one machine: the codes tell a quit, a wrong package or log and a run that never started
// from a done run, and vlq-machine tells a command it did not run from one it ran.
TEST_F(MachineTool, EachEndHasItsExitCode) {
  ASSERT_EQ(tool({"new", machine_.string()}).exitCode, 0);
  const std::string machine = "VLQ_MACHINE='" + machine_.string() + "'";
  const auto zapura = [&](const std::vector<std::string>& args, const std::string& answers) {
    return run(machine + " VLQ_SCRIPT='" + write("answers.script", answers).string() + "'",
               VLQ_NATIVE_ZAPURA, args);
  };
  const auto uninstallDemo = [&] {
    return tool({"uninstall", machine_.string(), "Demo Editor", "--script",
                 write("yes.script", "answer Yes\nanswer OK\n").string()});
  };
  std::string wrongCase = readHostFile(fs::path(VLQ_DEMO_PACKAGE) / "Setup.f");
  wrongCase.replace(wrongCase.find("\"p\\\""), 4, "\"P\\\"");  // a destination code's case
  const std::string walk = kWalkToInstall;
  const struct {
    const char* what;
    std::function<Result()> run;
    int exitCode;
  } cases[] = {
      {"setup: the wizard's quit", [&] { return runDemoSetup("key Escape\nanswer Yes\n"); }, 1},
      {"setup: a script that ends while the wizard waits",
       [&] { return runDemoSetup("key Enter\n"); }, 2},
      {"setup: the install completes", [&] { return runDemoSetup(walk + "answer OK\n"); }, 0},
      {"zapura: no script", [&] { return run(machine, VLQ_NATIVE_ZAPURA, {kDemoLog}); }, 6},
      {"zapura: no command line", [&] { return zapura({}, "answer OK\n"); }, 4},
      {"zapura: a log that is not there",
       [&] { return zapura({"c:\\Programmi\\Nessuno.VLQUninstall"}, "answer OK\n"); }, 4},
      {"zapura: No at the confirmation", [&] { return zapura({kDemoLog}, "answer No\n"); }, 1},
      {"zapura /S: a log that is not there, and no script",
       [&] {
         return run(machine, VLQ_NATIVE_ZAPURA, {"/S", "c:\\Programmi\\Nessuno.VLQUninstall"});
       },
       4},
      {"vlq-machine open: a file without an extension",
       [&] {
         return tool({"open", machine_.string(), "c:\\Programmi\\VLQ Demo"});
       },
       10},
      {"vlq-machine uninstall: the uninstall is done", uninstallDemo, 0},
      {"vlq-machine uninstall: the entry is gone", uninstallDemo, 10},
      {"setup: a Setup.f error", [&] { return runDemoSetup(walk + "answer OK\n", wrongCase); }, 4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const Result result = c.run();
    EXPECT_EQ(result.exitCode, c.exitCode) << result.output;
  }
}

TEST_F(MachineTool, AWrongCallIsAUsageError) {
  EXPECT_EQ(tool({}).exitCode, 64);
  EXPECT_EQ(tool({"snapshot", machine_.string()}).exitCode, 64);
  EXPECT_EQ(tool({"dance", machine_.string()}).exitCode, 64);
  EXPECT_EQ(tool({"diff", machine_.string(), "a", "--package", "b"}).exitCode, 64);
}

}  // namespace
