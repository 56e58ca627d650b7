#pragma once
// A test that runs the native programs as programs: a host folder of its own, removed at its end,
// files written into it, and a program run with an environment and arguments, its exit code and
// output kept.

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/HostFiles.h"

namespace vlq::test {

class HostProgramTest : public ::testing::Test {
 protected:
  struct Result {
    int exitCode = -1;
    std::string output;
  };
  enum class Output { ErrorsOnly, All };

  // Runs program with the environment given (NAME=value words, shell-quoted by the caller) and
  // none of the VLQ_ variables of the test's own, and the arguments (each single-quoted here; the
  // tests' own texts hold no quote).
  Result runProgram(const std::string& environment, const std::filesystem::path& program,
                    const std::vector<std::string>& args = {}, Output kept = Output::All) {
    std::string command = "env -u VLQ_MACHINE -u VLQ_SCRIPT -u VLQ_TRANSCRIPT " + environment +
                          " '" + program.string() + "'";
    for (const std::string& arg : args) command += " '" + arg + "'";
    const std::filesystem::path output = folder_ / "output.txt";
    command += kept == Output::All ? " >'" + output.string() + "' 2>&1"
                                   : " 2>'" + output.string() + "' >/dev/null";
    const int status = std::system(command.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, readHostFile(output)};
  }

  std::filesystem::path write(const std::string& name, const std::string& text) {
    const std::filesystem::path path = folder_ / name;
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }

  TemporaryFolder temporary_{"vlq-program"};
  const std::filesystem::path folder_ = temporary_.path();
};

}  // namespace vlq::test
