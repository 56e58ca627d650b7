// The native setup program: the sandbox machine named by VLQ_MACHINE, its own place inside the
// machine's drives as the package folder, the script of VLQ_SCRIPT, the transcript of
// VLQ_TRANSCRIPT, and its exit codes and messages.

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#ifndef VLQ_NATIVE_SETUP
#error "VLQ_NATIVE_SETUP names the native setup program"
#endif

namespace {

namespace fs = std::filesystem;

std::string readAll(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream out;
  out << file.rdbuf();
  return out.str();
}

class NativeSetup : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "vlq-native-setup-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
  }
  void TearDown() override {
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
  }

  struct Result {
    int exitCode = -1;
    std::string errors;
  };

  // Runs program with the environment given (NAME=value words, shell-quoted by the caller).
  Result run(const fs::path& program, const std::string& environment) {
    const fs::path errors = folder_ / "stderr.txt";
    const std::string command = "env -u VLQ_MACHINE -u VLQ_SCRIPT -u VLQ_TRANSCRIPT " +
                                environment + " '" + program.string() + "' 2>'" + errors.string() +
                                "' >/dev/null";
    const int status = std::system(command.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, readAll(errors)};
  }

  fs::path writeScript(const std::string& text) {
    const fs::path path = folder_ / "run.script";
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }

  // A package folder C:\Temp\Pkg in the machine's drive C, with the program and a setup.in1.
  fs::path installIntoMachine(const fs::path& machine) {
    const fs::path package = machine / "drives" / "C" / "Temp" / "Pkg";
    fs::create_directories(package);
    fs::copy_file(VLQ_NATIVE_SETUP, package / "setup");
    std::ofstream(package / "setup.in1", std::ios::binary)
        << "0,\"Prova\",\"1\",\"Prova\",\"Prova\",0,0,0,0,0,\"\",\"\",\"\",0,0,0\r\n";
    return package / "setup";
  }

  fs::path folder_;
};

TEST_F(NativeSetup, RunsThePackageBesideItOnTheMachine) {
  const fs::path machine = folder_ / "machine";
  const fs::path program = installIntoMachine(machine);
  const fs::path transcript = folder_ / "transcript.txt";
  const fs::path script = writeScript("key Enter\nkey Escape\nanswer Yes\n");
  const Result result =
      run(program, "VLQ_MACHINE='" + machine.string() + "' VLQ_SCRIPT='" + script.string() +
                       "' VLQ_TRANSCRIPT='" + transcript.string() + "'");
  EXPECT_EQ(result.exitCode, 0) << result.errors;
  EXPECT_EQ(result.errors, "");
  // A new machine was laid out around the package, and the package was read from it.
  EXPECT_TRUE(fs::exists(machine / "machine.ini"));
  EXPECT_TRUE(fs::exists(machine / "registry.reg"));
  const std::string lines = readAll(transcript);
  EXPECT_NE(
      lines.find(
          "show F_Principale\nshow F_S modal\npage F_S Fr(2)\naction key Enter\npage F_S Fr(3)\n"),
      std::string::npos)
      << lines;
  EXPECT_NE(lines.find("title=\"Vuoi interrompere l'installazione di Prova\""), std::string::npos)
      << lines;
}

TEST_F(NativeSetup, FailuresAreReportedWithTheirExitCodes) {
  const fs::path machine = folder_ / "machine";
  const fs::path inside = installIntoMachine(machine);
  const std::string inMachine = "VLQ_MACHINE='" + machine.string() + "'";
  const std::string ends = "VLQ_SCRIPT='" + writeScript("key Escape\nanswer Yes\n").string() + "'";
  struct Case {
    const char* what;
    fs::path program;
    std::string environment;
    int exitCode;
    const char* message;
  };
  const Case cases[] = {
      {"no machine", inside, ends, 1, "VLQ_MACHINE must name"},
      {"no script", inside, inMachine, 1, "VLQ_SCRIPT must name"},
      {"a program outside the drives", VLQ_NATIVE_SETUP, inMachine + " " + ends, 1,
       "lies outside the drives"},
      {"a script file that cannot be read", inside,
       inMachine + " VLQ_SCRIPT='" + (folder_ / "none.script").string() + "'", 2,
       "cannot read the script"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Result result = run(c.program, c.environment);
    EXPECT_EQ(result.exitCode, c.exitCode);
    EXPECT_EQ(result.errors.rfind("setup: ", 0), 0u) << result.errors;
    EXPECT_NE(result.errors.find(c.message), std::string::npos) << result.errors;
  }
  // A script that ends while the wizard waits.
  const Result result =
      run(inside, inMachine + " VLQ_SCRIPT='" + writeScript("key Enter\n").string() + "'");
  EXPECT_EQ(result.exitCode, 2);
  EXPECT_NE(result.errors.find("script failure: the script ended while F_S waits"),
            std::string::npos)
      << result.errors;
}

}  // namespace
