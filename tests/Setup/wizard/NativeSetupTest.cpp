// The native setup program: the sandbox machine named by VLQ_MACHINE, its own place inside the
// machine's drives as the package folder, the script of VLQ_SCRIPT, the transcript of
// VLQ_TRANSCRIPT, and its exit codes and messages.

#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/wait.h>
#include "platform/ExitCodes.h"
#include "support/HostProgramTest.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>

#ifndef VLQ_NATIVE_SETUP
#error "VLQ_NATIVE_SETUP names the native setup program"
#endif

namespace {

namespace fs = std::filesystem;

namespace exitcode = vlq::exitcode;
using vlq::test::readHostFile;

// Fixture that runs the real executable as a separate process. Each test places a copy of it
// inside a sandbox machine's drive, passes its inputs through environment variables, and judges it
// by exit code, error output and the files left behind.
class NativeSetup : public vlq::test::HostProgramTest {
 protected:
  // Runs program with the environment given; its standard error is kept.
  Result run(const fs::path& program, const std::string& environment) {
    // As only standard error is kept, an empty result.output means that the program reported no
    // error.
    return runProgram(environment, program, {}, Output::ErrorsOnly);
  }
  // The file name is fixed, so a second script in the same test takes the place of the first, and
  // a path returned earlier then names the new text.
  fs::path writeScript(const std::string& text) { return write("run.script", text); }

  // A package folder C:\Temp\Pkg in the machine's drive C, with the program and a setup.in1.
  fs::path installIntoMachine(const fs::path& machine) {
    const fs::path package = machine / "drives" / "C" / "Temp" / "Pkg";
    fs::create_directories(package);
    // The program must be copied because it takes its own location as the package folder.
    // copy_file throws when the target exists, so call this once per machine folder.
    fs::copy_file(VLQ_NATIVE_SETUP, package / "setup");
    // Binary mode keeps the CR LF as written, and the temporary stream closes at the end of this
    // statement, so the file is complete before the program starts.
    std::ofstream(package / "setup.in1", std::ios::binary)
        << "0,\"Prova\",\"1\",\"Prova\",\"Prova\",0,0,0,0,0,\"\",\"\",\"\",0,0,0\r\n";
    return package / "setup";
  }
};

TEST_F(NativeSetup, RunsThePackageBesideItOnTheMachine) {
  const fs::path machine = folder_ / "machine";
  const fs::path program = installIntoMachine(machine);
  const fs::path transcript = folder_ / "transcript.txt";
  // Enter moves from page Fr(2) to Fr(3), Escape asks whether to stop, and Yes ends the run there;
  // that is why UserQuit is the expected code.
  const fs::path script = writeScript("key Enter\nkey Escape\nanswer Yes\n");
  const Result result =
      run(program, "VLQ_MACHINE='" + machine.string() + "' VLQ_SCRIPT='" + script.string() +
                       "' VLQ_TRANSCRIPT='" + transcript.string() + "'");
  EXPECT_EQ(result.exitCode, exitcode::UserQuit) << result.output;
  EXPECT_EQ(result.output, "");
  // A new machine was laid out around the package, and the package was read from it.
  EXPECT_TRUE(fs::exists(machine / "machine.ini"));
  // The fixture made neither this file nor machine.ini, so the run itself must have created them.
  EXPECT_TRUE(fs::exists(machine / "registry.reg"));
  const std::string lines = readHostFile(transcript);
  // Searching for the lines as one string checks their order and that nothing comes between them.
  EXPECT_NE(
      lines.find(
          "show F_Principale\nshow F_S modal\npage F_S Fr(2)\naction key Enter\npage F_S Fr(3)\n"),
      std::string::npos)
      << lines;
  // The name Prova comes only from the setup.in1 that the fixture wrote, which proves that the
  // package was read.
  EXPECT_NE(lines.find("title=\"Vuoi interrompere l'installazione di Prova\""), std::string::npos)
      << lines;
}

TEST_F(NativeSetup, FailuresAreReportedWithTheirExitCodes) {
  const fs::path machine = folder_ / "machine";
  const fs::path inside = installIntoMachine(machine);
  const std::string inMachine = "VLQ_MACHINE='" + machine.string() + "'";
  // The shortest script that ends a run properly. Cases that use it therefore fail for their own
  // reason and not for want of input.
  const std::string ends = "VLQ_SCRIPT='" + writeScript("key Escape\nanswer Yes\n").string() + "'";
  struct Case {
    const char* what;
    fs::path program;
    std::string environment;
    int exitCode;
    const char* message;
  };
  // Each case leaves out or spoils a single input and keeps the rest valid. The messages are
  // fragments, since the full text may hold paths that differ from run to run. An unreadable
  // script gives 2, the other cases HostFailure.
  const Case cases[] = {
      {"no machine", inside, ends, exitcode::HostFailure, "VLQ_MACHINE must name"},
      {"no script", inside, inMachine, exitcode::HostFailure, "VLQ_SCRIPT must name"},
      {"a program outside the drives", VLQ_NATIVE_SETUP, inMachine + " " + ends,
       exitcode::HostFailure, "lies outside the drives"},
      {"a script file that cannot be read", inside,
       inMachine + " VLQ_SCRIPT='" + (folder_ / "none.script").string() + "'", 2,
       "cannot read the script"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Result result = run(c.program, c.environment);
    EXPECT_EQ(result.exitCode, c.exitCode);
    // rfind with position 0 can match only at the start, so the output must begin with this
    // prefix.
    EXPECT_EQ(result.output.rfind("setup: ", 0), 0u) << result.output;
    EXPECT_NE(result.output.find(c.message), std::string::npos) << result.output;
  }
  // A script that ends while the wizard waits.
  const Result result =
      run(inside, inMachine + " VLQ_SCRIPT='" + writeScript("key Enter\n").string() + "'");
  // The single Enter is used up on the first page, and the wizard still waits on the next one.
  // This script replaced the file behind ends, which is harmless as the cases above have already
  // run.
  EXPECT_EQ(result.exitCode, 2);
  EXPECT_NE(result.output.find("script failure: the script ended while F_S waits"),
            std::string::npos)
      << result.output;
}

// Every file below a folder with its length and a hash of its bytes, and every folder.
std::map<std::string, std::string> contentsOf(const fs::path& folder) {
  std::map<std::string, std::string> contents;
  // Folders get an entry as well, so even an empty folder created by a run shows up as a
  // difference. Paths are relative to the folder, and the map's ordering makes two snapshots
  // comparable whatever order the iterator gives.
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    // Only regular files are read; a folder has no bytes to read.
    const std::string bytes = entry.is_regular_file() ? readHostFile(entry.path()) : "";
    contents[entry.path().lexically_relative(folder).string()] =
        entry.is_regular_file() ? std::to_string(bytes.size()) + " bytes, hash " +
                                      std::to_string(std::hash<std::string>{}(bytes))
                                : "folder";
  }
  return contents;
}

// What stops a run says its cause and ends with a non-zero code, before the machine is laid out
// or changed.
TEST_F(NativeSetup, WhatStopsARunSaysWhyAndChangesNothing) {
  // arrange receives the program path by reference because a case may move the program; the loop
  // then runs it from the new place.
  struct Case {
    const char* what;
    // Prepares the machine (its package in place); gives the environment of the run.
    std::function<std::string(const fs::path& machine, fs::path& program)> arrange;
    int exitCode;
    std::string message;
  };
  const auto machineAndScript = [this](const fs::path& machine, const std::string& script) {
    return "VLQ_MACHINE='" + machine.string() + "' VLQ_SCRIPT='" + script + "'";
  };
  // Written once, before the loop, so the script is part of both snapshots of every case.
  const std::string ends = writeScript("key Escape\nanswer Yes\n").string();
  const Case cases[] = {
      {"a transcript that cannot be written",
       [&](const fs::path& machine, fs::path&) {
         // The test folder itself serves as the transcript path: it exists, but a folder cannot be
         // opened as a file for writing.
         return machineAndScript(machine, ends) + " VLQ_TRANSCRIPT='" + folder_.string() + "'";
       },
       exitcode::HostFailure, "cannot write the transcript"},
      {"a script that is a folder",
       [&](const fs::path& machine, fs::path&) {
         return machineAndScript(machine, folder_.string());
       },
       2, "cannot read the script " + folder_.string() + ": it is a folder"},
      {"a registry file that is a folder",
       [&](const fs::path& machine, fs::path&) {
         fs::create_directory(machine / "registry.reg");
         return machineAndScript(machine, ends);
       },
       exitcode::HostFailure, "registry.reg is a folder"},
      {"a registry file with a line that cannot be read",
       [&](const fs::path& machine, fs::path&) {
         // The faulty hex value stands on the fourth line, after the header, a blank line and the
         // key, which is why the message names registry.reg:4.
         std::ofstream(machine / "registry.reg", std::ios::binary)
             << "REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\X]\r\n\"a\"=hex:zz\r\n";
         return machineAndScript(machine, ends);
       },
       exitcode::HostFailure, "registry.reg:4: "},
      {"a misspelt machine folder",
       [&](const fs::path& machine, fs::path&) {
         // The program stays in the real machine folder while the variable names a sibling such as
         // machine5-altra, so the program is outside that machine's drives. The sibling must not
         // come into being either.
         return machineAndScript(machine.string() + "-altra", ends);
       },
       exitcode::HostFailure, "lies outside the drives of the machine"},
      {"a package folder whose name is outside the code page",
       [&](const fs::path& machine, fs::path& program) {
         // From Temp/Pkg/setup two steps up lead to Temp, where the package folder gets its new
         // name. The program path must follow, since the old one is gone after the rename.
         const fs::path other = program.parent_path().parent_path() / "Pacchetto Ω";
         fs::rename(program.parent_path(), other);
         program = other / "setup";
         return machineAndScript(machine, ends);
       },
       exitcode::HostFailure, "\"Pacchetto Ω\" on the way to"},
  };
  int number = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Every case gets a machine of its own, machine1, machine2 and so on, because arranging a case
    // spoils the machine for the next.
    const fs::path machine = folder_ / ("machine" + std::to_string(++number));
    fs::path program = installIntoMachine(machine);
    // Arranging comes before the first snapshot, so the changes made by the case itself are not
    // counted against the run.
    const std::string environment = c.arrange(machine, program);
    auto before = contentsOf(folder_);
    // Taken out of both snapshots, as this one file may differ between them.
    before.erase("output.txt");
    const Result result = run(program, environment);
    EXPECT_EQ(result.exitCode, c.exitCode) << result.output;
    EXPECT_EQ(result.output.rfind("setup: ", 0), 0u) << result.output;
    EXPECT_NE(result.output.find(c.message), std::string::npos) << result.output;
    auto after = contentsOf(folder_);
    after.erase("output.txt");
    // The comparison spans the whole test folder, so it also catches a change to an earlier
    // machine, to the script or beside the machine.
    EXPECT_EQ(before, after);
  }
}

}  // namespace
