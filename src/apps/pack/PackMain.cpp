// vlq-pack: the package builder. A subcommand and its arguments; the table of subcommands gives
// each its usage line and its run.
//
// Exit codes of build: 0 done, 1 a file that could not be read or written (or a Windows program to
// put in the package that is not in the folder of the Windows programs, or -o naming a folder that
// is no package), 2 errors in the description, or in the package written from it (with --strict,
// warnings count as errors). Of check: 0 clean, 1 warnings only, 2 errors (with --strict, warnings
// count as errors). Of try: 0 every round passed, 2 a round failed (the report names the cause). Of
// all: 64 usage; --help (the usage on the standard output) and --version, 0.
// A program that build --sign could not sign is a file error (1). check's notes (a program not
// signed) leave its exit code as it is, and count as warnings with --strict.

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "Pack/DescribedFinding.h"
#include "Pack/Description.h"
#include "Pack/HostFile.h"
#include "Pack/PackageWriter.h"
#include "Pack/Signing.h"
#include "Pack/bundle/SingleFile.h"
#include "Pack/check/CheckPackage.h"
#include "Pack/try/DamagedCopies.h"
#include "Pack/try/PackTry.h"
#include "Pack/try/SandboxTryMachines.h"
#include "Pack/try/WineTryMachines.h"
#include "Package/PackageSettings.h"
#include "platform/Ansi.h"
#include "platform/Errors.h"

namespace {

namespace fs = std::filesystem;

constexpr int kDone = 0;
constexpr int kFileError = 1;
constexpr int kDescriptionError = 2;
constexpr int kCheckWarnings = 1;
constexpr int kCheckErrors = 2;
constexpr int kTryFailed = 2;
constexpr int kUsage = 64;

struct UsageError {};

// A subcommand's arguments: its one operand, the flags it takes, and its options with a value.
struct Arguments {
  std::string operand;
  std::set<std::string> flags;
  std::map<std::string, std::string> values;
};

Arguments parseArguments(const std::vector<std::string>& args,
                         std::initializer_list<std::string_view> flags,
                         std::initializer_list<std::string_view> valued) {
  const auto named = [](std::initializer_list<std::string_view> names, const std::string& arg) {
    return std::find(names.begin(), names.end(), arg) != names.end();
  };
  Arguments parsed;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (named(flags, args[i]))
      parsed.flags.insert(args[i]);
    else if (named(valued, args[i]) && i + 1 < args.size()) {
      parsed.values[args[i]] = args[i + 1];
      ++i;
    } else if (parsed.operand.empty() && !args[i].empty() && args[i][0] != '-')
      parsed.operand = args[i];
    else
      throw UsageError{};
  }
  if (parsed.operand.empty()) throw UsageError{};
  return parsed;
}

bool has(const std::vector<vlq::pack::Finding>& findings, vlq::pack::Severity severity) {
  for (const vlq::pack::Finding& finding : findings)
    if (finding.severity == severity) return true;
  return false;
}

// Whether findings fail the run: an error, or with --strict a warning.
bool fails(const std::vector<vlq::pack::Finding>& findings, bool strict) {
  return has(findings, vlq::pack::Severity::Error) ||
         (strict && has(findings, vlq::pack::Severity::Warning));
}

// Prints findings whose texts are UTF-8, one a line.
void print(std::ostream& out, const std::vector<vlq::pack::Finding>& findings) {
  for (const vlq::pack::Finding& finding : findings)
    out << vlq::pack::formatFinding(finding) << '\n';
}

// The program at the head of a single file, from the folder of the Windows programs.
fs::path singleFileProgram(const Arguments& parsed) {
  return fs::path(parsed.values.contains("--windows-programs")
                      ? parsed.values.at("--windows-programs")
                      : VLQ_WINDOWS_PROGRAMS) /
         "vlq-single.exe";
}

// Writes the package folder as the single file out, put in place only when whole.
int writeSingle(const fs::path& program, const fs::path& package, const std::string& name,
                const fs::path& out, const std::optional<vlq::pack::SignOptions>& signing) {
  if (!fs::is_regular_file(program)) {
    std::cerr << "vlq-pack: no vlq-single.exe in " << program.parent_path().string()
              << ": --windows-programs FOLDER names the folder of the Windows build's programs\n";
    return kFileError;
  }
  const fs::path part = out.string() + ".part";
  try {
    vlq::pack::writeSingleFile(program, package, name, part);
    fs::permissions(part, fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec,
                    fs::perm_options::add);
    if (signing) vlq::pack::signExecutable(part, *signing);
    fs::rename(part, out);
  } catch (const std::exception& error) {
    fs::remove(part);
    std::cerr << "vlq-pack: " << error.what() << '\n';
    return kFileError;
  }
  return kDone;
}

// build DESCRIPTION [-o DIR|FILE] [--sandbox|--single-file] [--strict] [--windows-programs FOLDER]
//       [--sign CERTIFICATE [--password-file FILE] [--timestamp URL]]
int build(const std::vector<std::string>& args) {
  const Arguments parsed =
      parseArguments(args, {"--sandbox", "--strict", "--single-file"},
                     {"-o", "--windows-programs", "--sign", "--password-file", "--timestamp"});
  const std::string& description = parsed.operand;
  const bool sandbox = parsed.flags.contains("--sandbox");
  const bool strict = parsed.flags.contains("--strict");
  const bool single = parsed.flags.contains("--single-file");
  if (sandbox && single) throw UsageError{};
  fs::path out = parsed.values.contains("-o") ? parsed.values.at("-o") : "";
  const std::string stem = fs::path(description).stem().string();
  if (out.empty()) out = stem + (single ? "-setup.exe" : "-package");
  std::optional<vlq::pack::SignOptions> signing;
  if (parsed.values.contains("--sign"))
    signing = vlq::pack::SignOptions{
        parsed.values.at("--sign"),
        parsed.values.contains("--password-file") ? parsed.values.at("--password-file") : "",
        parsed.values.contains("--timestamp") ? parsed.values.at("--timestamp") : "",
        vlq::pack::reproducibleSigningTime()};
  else if (parsed.values.contains("--password-file") || parsed.values.contains("--timestamp"))
    throw UsageError{};
  if (signing && sandbox) {
    std::cerr << "vlq-pack: --sign signs the Windows programs of a package for Windows; a sandbox "
                 "package has none\n";
    return kUsage;
  }

  // A package for Windows takes setup.exe and Zapura.exe from the folder of the Windows programs;
  // a sandbox package takes the native setup, and Zapura.exe only from a folder named for it
  // (else the placeholder), so that what it holds never hangs on what happens to be installed.
  const bool windowsNamed = parsed.values.contains("--windows-programs");
  const fs::path windows =
      windowsNamed ? parsed.values.at("--windows-programs") : VLQ_WINDOWS_PROGRAMS;
  vlq::pack::Programs programs;
  if (sandbox)
    programs = {VLQ_NATIVE_SETUP, "setup", windowsNamed ? windows / "Zapura.exe" : fs::path()};
  else
    programs = {windows / "setup.exe", "setup.exe", windows / "Zapura.exe"};
  if (!fs::is_regular_file(description) || !std::ifstream(description)) {
    std::cerr << "vlq-pack: cannot read " << description << '\n';
    return kFileError;
  }
  const vlq::pack::DescriptionRead read = vlq::pack::readDescription(description);
  print(std::cerr, read.findings);
  if (fails(read.findings, strict)) return kDescriptionError;
  for (const fs::path& program :
       {programs.setup,
        read.description.uninstaller.empty() ? programs.uninstaller : read.description.uninstaller})
    if (!program.empty() && !fs::is_regular_file(program)) {
      std::cerr << "vlq-pack: no " << program.filename().string() << " in "
                << program.parent_path().string()
                << ": --windows-programs FOLDER names the folder of the Windows build's "
                   "setup.exe and Zapura.exe (by default " VLQ_WINDOWS_PROGRAMS
                   "); a package for the sandbox: --sandbox\n";
      return kFileError;
    }
  try {
    // Written beside -o and put in its place only when whole and checked: a failing build leaves
    // what -o held before.
    // A single file's package is staged in a folder of its own, removed once it is carried.
    const fs::path folder =
        single ? fs::absolute(out).parent_path() / ("." + out.filename().string() + ".package")
               : out;
    vlq::pack::StagedPackage staged(folder);
    vlq::pack::writePackage(read.description, staged.dir(), programs);
    if (signing)
      for (const char* program : {"setup.exe", "Un.e"})
        vlq::pack::signExecutable(staged.dir() / program, *signing);
    // What the description's rules leave to the package (text that looks like UTF-8 in code page
    // 1252) the check of the package finds, reported at the description's line.
    // Whether the programs are signed is the builder's own choice (--sign): build leaves the
    // check's notes of it out.
    std::vector<vlq::pack::Finding> findings;
    for (const vlq::pack::Finding& finding : vlq::pack::checkPackage(staged.dir()))
      if (finding.severity != vlq::pack::Severity::Note)
        findings.push_back(vlq::pack::describedFinding(read.description, description, finding));
    print(std::cerr, findings);
    if (fails(findings, strict)) return kDescriptionError;
    if (single)
      // The single file carries the name in UTF-8, as bundle gives it; the description's texts
      // are in code page 1252.
      return writeSingle(singleFileProgram(parsed), staged.dir(),
                         vlq::ansiToUtf8(read.description.programName), out, signing);
    staged.putInPlace();
  } catch (const vlq::pack::WriteError& error) {
    std::cerr << "vlq-pack: " << error.what() << '\n';
    return kFileError;
  }
  return kDone;
}

// bundle DIR -o FILE [--windows-programs FOLDER]
int bundle(const std::vector<std::string>& args) {
  const Arguments parsed = parseArguments(args, {}, {"-o", "--windows-programs"});
  if (!parsed.values.contains("-o")) throw UsageError{};
  const fs::path package = parsed.operand;
  if (!fs::is_regular_file(package / "setup.exe") || !fs::is_regular_file(package / "setup.in1")) {
    std::cerr << "vlq-pack: " << package.string()
              << " holds no package for Windows (setup.in1 and setup.exe)\n";
    return kFileError;
  }
  const std::vector<vlq::pack::Finding> findings = vlq::pack::checkPackage(package);
  print(std::cerr, findings);
  if (has(findings, vlq::pack::Severity::Error)) return kDescriptionError;
  vlq::PackageSettings settings;
  vlq::readPackageSettings(vlq::pack::readHostFile(package / "setup.in1"), settings);
  return writeSingle(singleFileProgram(parsed), package, vlq::ansiToUtf8(settings.ProgramName),
                     parsed.values.at("-o"), std::nullopt);
}

// check DIR [--strict]
int check(const std::vector<std::string>& args) {
  const Arguments parsed = parseArguments(args, {"--strict"}, {});
  const std::string& dir = parsed.operand;
  const bool strict = parsed.flags.contains("--strict");
  if (!fs::is_directory(dir)) {
    std::cerr << "vlq-pack: " << dir << " is not a folder\n";
    return kUsage;
  }
  std::vector<vlq::pack::Finding> findings = vlq::pack::checkPackage(dir);
  // With --strict a note is a warning, and so an error.
  if (strict)
    for (vlq::pack::Finding& finding : findings)
      if (finding.severity == vlq::pack::Severity::Note)
        finding.severity = vlq::pack::Severity::Warning;
  // The findings quote the package's bytes, code page 1252; the terminal takes UTF-8.
  for (const vlq::pack::Finding& finding : findings)
    std::cout << vlq::ansiToUtf8(vlq::pack::formatFinding(finding)) << '\n';
  if (fails(findings, strict)) return kCheckErrors;
  return has(findings, vlq::pack::Severity::Warning) ? kCheckWarnings : kDone;
}

// The wine-exec that runs the Windows programs: VLQ_WINE_EXEC, or the source tree's.
std::filesystem::path wineExec() {
  const char* chosen = std::getenv("VLQ_WINE_EXEC");
  return chosen && *chosen ? chosen : VLQ_WINE_EXEC;
}

// try DIR|FILE [--wine] [--keep FOLDER]
int tryPackage(const std::vector<std::string>& args) {
  const Arguments parsed = parseArguments(args, {"--wine"}, {"--keep"});
  fs::path dir = parsed.operand;
  const bool wine = parsed.flags.contains("--wine");
  std::optional<fs::path> keep;
  if (parsed.values.contains("--keep")) keep = parsed.values.at("--keep");
  // A single file is tried as it is started, its package unpacked here for the rounds to
  // compare the machines with.
  fs::path singleFile, unpacked;
  if (fs::is_regular_file(dir) && wine) {
    singleFile = fs::absolute(dir);
    unpacked = fs::temp_directory_path() /
               ("vlq-pack-single-" + std::to_string(std::random_device{}())) / dir.stem();
    try {
      vlq::pack::unpackSingleFile(singleFile, unpacked);
    } catch (const std::exception& error) {
      std::cerr << "vlq-pack: " << error.what() << '\n';
      return kUsage;
    }
    dir = unpacked;
  }
  const char* setup = wine ? "setup.exe" : "setup";
  if (!fs::is_regular_file(dir / setup)) {
    std::cerr << "vlq-pack: " << dir.string() << " holds no " << setup
              << (wine ? " (build the package without --sandbox)\n"
                       : " (build the package with --sandbox, or try it with --wine)\n");
    return kUsage;
  }
  std::unique_ptr<vlq::pack::TryMachines> machines;
  if (wine)
    machines = std::make_unique<vlq::pack::WineTryMachines>(wineExec(), singleFile);
  else
    machines = std::make_unique<vlq::pack::SandboxTryMachines>(VLQ_NATIVE_ZAPURA);
  bool passed = vlq::pack::tryPackage(dir, keep, *machines, std::cout);
  if (!singleFile.empty()) {
    const fs::path base = keep ? fs::absolute(*keep) : unpacked.parent_path();
    passed =
        vlq::pack::tryDamagedCopies(singleFile, unpacked, base, wineExec(), std::cout) && passed;
    fs::remove_all(unpacked.parent_path());
  }
  return passed ? kDone : kTryFailed;
}

struct Subcommand {
  const char* name;
  const char* usage;
  int (*run)(const std::vector<std::string>& args);
};

constexpr Subcommand kSubcommands[] = {
    {"build",
     "build DESCRIPTION [-o DIR] [--sandbox] [--strict] [--windows-programs FOLDER]\n"
     "        [--sign CERTIFICATE.pfx [--password-file FILE] [--timestamp URL]]\n"
     "        write the package that DESCRIPTION describes into DIR (default: NAME-package; an\n"
     "        earlier package there is replaced whole), with setup.exe and Zapura.exe of FOLDER\n"
     "        (default: " VLQ_WINDOWS_PROGRAMS ");\n"
     "        --single-file: as one program, -o FILE (default: NAME-setup.exe), as bundle "
     "writes it;\n"
     "        --sandbox: with the native setup, for the sandbox (and Zapura.exe only from a\n"
     "        FOLDER given); --strict: warnings fail the build as errors do;\n"
     "        --sign: setup.exe and Un.e signed with Authenticode (osslsigncode) by the\n"
     "        certificate, its password read from FILE, time-stamped by the RFC 3161 service at\n"
     "        URL (without it, signed at a fixed time: SOURCE_DATE_EPOCH, else 2000-01-01)",
     build},
    {"bundle",
     "bundle DIR -o FILE [--windows-programs FOLDER]\n"
     "        write the package for Windows in DIR as one program, FILE, that checks, unpacks "
     "and\n"
     "        starts it (vlq-single.exe of FOLDER at its head)",
     bundle},
    {"check",
     "check DIR [--strict]                     report every mistake that setup would meet in "
     "the package in DIR,\n"
     "        one a line as FILE:LINE:FIELD: error|warning|note: what is wrong; what setup would "
     "do\n"
     "        (a note: a program not signed; with --strict, a warning)",
     check},
    {"try",
     "try DIR|FILE [--wine] [--keep FOLDER]    install and uninstall the package in DIR on fresh "
     "machines,\n"
     "        once per install type and once without extensions; report the pages, the "
     "changes, the leftovers.\n"
     "        A sandbox package on sandbox machines; with --wine, a package with setup.exe in "
     "fresh\n"
     "        32-bit Wine prefixes, through wine-exec (VLQ_WINE_EXEC, else " VLQ_WINE_EXEC ")\n"
     "        with a screenshot of each page (in FOLDER, else in NAME-screenshots here); with\n"
     "        --wine, a single file FILE is started in its place, and two damaged copies of it\n"
     "        must each say so and change nothing",
     tryPackage},
};

// The usage: asked for, on the standard output; after a wrong command line, on the standard
// error with the usage error's code.
int usage(bool asked = false) {
  std::ostream& out = asked ? std::cout : std::cerr;
  out << "usage:\n";
  for (const Subcommand& subcommand : kSubcommands)
    out << "  vlq-pack " << subcommand.usage << '\n';
  out << "  vlq-pack --help | --version\n";
  return asked ? kDone : kUsage;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return usage();
  if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0))
    return usage(true);
  if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
    std::cout << "vlq-pack " VLQ_VERSION "\n";
    return kDone;
  }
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
