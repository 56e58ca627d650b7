// vlq-pack: the package builder. A subcommand and its arguments; the table of subcommands gives
// each its usage line and its run.
//
// Exit codes: 0 done, 1 a file that could not be read or written (or a program to put in the
// package that is not built), 2 errors in the description, 64 usage.

#include <cstring>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "Pack/Description.h"
#include "Pack/PackageWriter.h"

namespace {

namespace fs = std::filesystem;

constexpr int kDone = 0;
constexpr int kFileError = 1;
constexpr int kDescriptionError = 2;
constexpr int kUsage = 64;

struct UsageError {};

// build DESCRIPTION [-o DIR] [--sandbox]
int build(const std::vector<std::string>& args) {
  std::string description;
  fs::path out;
  bool sandbox = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "-o" && i + 1 < args.size())
      out = args[++i];
    else if (args[i] == "--sandbox")
      sandbox = true;
    else if (description.empty() && !args[i].empty() && args[i][0] != '-')
      description = args[i];
    else
      throw UsageError{};
  }
  if (description.empty()) throw UsageError{};
  if (out.empty()) out = fs::path(description).stem().string() + "-package";

  vlq::pack::Programs programs;
  if (sandbox) {
    programs = {VLQ_NATIVE_SETUP, "setup", {}};
    if (fs::is_regular_file(VLQ_WIN32_PROGRAMS "/Zapura.exe"))
      programs.uninstaller = VLQ_WIN32_PROGRAMS "/Zapura.exe";
  } else {
    programs = {VLQ_WIN32_PROGRAMS "/setup.exe", "setup.exe", VLQ_WIN32_PROGRAMS "/Zapura.exe"};
  }
  try {
    const vlq::pack::Description read = vlq::pack::readDescription(description);
    for (const fs::path& program :
         {programs.setup, read.uninstaller.empty() ? programs.uninstaller : read.uninstaller})
      if (!program.empty() && !fs::is_regular_file(program)) {
        std::cerr << "vlq-pack: " << program.string()
                  << " is not built (cmake --build --preset win32, or --sandbox)\n";
        return kFileError;
      }
    vlq::pack::writePackage(read, out, programs);
  } catch (const vlq::pack::DescriptionError& error) {
    std::cerr << error.what() << '\n';
    return kDescriptionError;
  } catch (const vlq::pack::WriteError& error) {
    std::cerr << "vlq-pack: " << error.what() << '\n';
    return kFileError;
  }
  return kDone;
}

struct Subcommand {
  const char* name;
  const char* usage;
  int (*run)(const std::vector<std::string>& args);
};

constexpr Subcommand kSubcommands[] = {
    {"build",
     "build DESCRIPTION [-o DIR] [--sandbox]   write the package that DESCRIPTION "
     "describes into DIR\n"
     "        (default: NAME-package); --sandbox: with the native setup, for the sandbox",
     build},
};

int usage() {
  std::cerr << "usage:\n";
  for (const Subcommand& subcommand : kSubcommands)
    std::cerr << "  vlq-pack " << subcommand.usage << '\n';
  return kUsage;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return usage();
  for (const Subcommand& subcommand : kSubcommands) {
    if (std::strcmp(argv[1], subcommand.name) != 0) continue;
    try {
      return subcommand.run(std::vector<std::string>(argv + 2, argv + argc));
    } catch (const UsageError&) {
      return usage();
    }
  }
  return usage();
}
