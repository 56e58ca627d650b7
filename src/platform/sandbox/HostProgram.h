#pragma once
// A program of the host run to its end, for the tools that drive machines: the native programs of
// this system on a sandbox machine, Wine's programs on a Wine prefix.

#include <filesystem>
#include <string>
#include <vector>

namespace vlq::sandbox {

// Runs program (found on the PATH when its name has no slash) with the arguments and this
// process's environment, each of variables ("NAME=value") set in it in place of the same name's.
// With output, its standard input is /dev/null and its output and errors are appended to that
// file, so that no program it leaves running holds the caller's streams; without, it shares the
// caller's. Waits for it and returns its exit code (128 + the signal that ended it). Throws
// vlq::Error when it cannot be started.
int runHostProgram(const std::filesystem::path& program, const std::vector<std::string>& arguments,
                   const std::vector<std::string>& variables,
                   const std::filesystem::path& output = {});

}  // namespace vlq::sandbox
