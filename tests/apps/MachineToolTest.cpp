// vlq-machine, run as a package author runs it: a new machine, a snapshot and its comparison, the
// demo package installed by the native setup, the list of programs, opening files by their type,
// and the uninstall through the list, which runs the native zapura on the machine.

#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/wait.h>
#include "platform/sandbox/Utf16.h"
#include "support/HostProgramTest.h"

#include <filesystem>
#include <fstream>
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

  // Installs the demo package with the native setup lying in its package folder.
  void installDemo() {
    const fs::path package = machine_ / "drives" / "C" / "Temp" / "Demo";
    fs::create_directories(package);
    for (const auto& entry : fs::directory_iterator(VLQ_DEMO_PACKAGE))
      fs::copy_file(entry.path(), package / entry.path().filename());
    fs::copy_file(VLQ_NATIVE_SETUP, package / "setup");
    const fs::path script = write("install.script",
                                  "key Enter\nclick O_Accetto(0)\nkey Enter\nkey Enter\nkey Enter\n"
                                  "key Enter\nkey Enter\nkey Enter\nanswer OK\n");
    const Result setup =
        run("VLQ_MACHINE='" + machine_.string() + "' VLQ_SCRIPT='" + script.string() + "'",
            package / "setup", {});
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
  EXPECT_EQ(document.exitCode, 0);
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
      1);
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

TEST_F(MachineTool, AWrongCallIsAUsageError) {
  EXPECT_EQ(tool({}).exitCode, 64);
  EXPECT_EQ(tool({"snapshot", machine_.string()}).exitCode, 64);
  EXPECT_EQ(tool({"dance", machine_.string()}).exitCode, 64);
}

}  // namespace
