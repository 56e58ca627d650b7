#include "Pack/try/DamagedCopies.h"

#include <ostream>
#include <string>
#include <vector>

#include "Pack/HostFile.h"
#include "Pack/try/WineTryMachines.h"
#include "platform/ExitCodes.h"
#include "platform/sandbox/MachineSnapshot.h"
#include "platform/sandbox/SandboxMachine.h"

namespace vlq::pack {

namespace fs = std::filesystem;

bool tryDamagedCopies(const fs::path& singleFile, const fs::path& package, const fs::path& base,
                      const fs::path& wineExec, std::ostream& report) {
  const std::string bytes = readHostFile(singleFile);
  struct Copy {
    const char* what;
    std::string bytes;
  };
  std::string changed = bytes;
  // A byte in the middle of the file: past the program, inside the package it carries.
  changed[changed.size() * 3 / 4] = static_cast<char>(changed[changed.size() * 3 / 4] ^ 0x55);
  const std::vector<Copy> copies = {{"cut short", bytes.substr(0, bytes.size() * 3 / 4)},
                                    {"one byte changed", changed}};
  bool passed = true;
  for (std::size_t i = 0; i < copies.size(); ++i) {
    report << "== A damaged copy: " << copies[i].what << '\n';
    const fs::path folder = base / ("damaged-" + std::to_string(i + 1));
    fs::create_directories(folder);
    const fs::path copy = folder / singleFile.filename();
    writeHostFile(copy, copies[i].bytes);
    WineTryMachines machines(wineExec, copy);
    const auto machine = machines.make(folder / "machine", package);
    const sandbox::MachineSnapshot before = sandbox::MachineSnapshot::take(*machine->read());
    writeHostFile(folder / "damaged.script", "answer OK\n");
    const int status = machine->runSetup({}, folder / "damaged.script", folder / "damaged.txt", {});
    const std::string transcript = readHostFile(folder / "damaged.txt");
    std::vector<std::string> causes;
    if (status != exitcode::PackageError)
      causes.push_back("it ended with exit code " + std::to_string(status) + ", not 4");
    if (transcript.find("danneggiato o incompleto") == std::string::npos)
      causes.push_back("it showed no message of the damage");
    for (const std::string& change :
         sandbox::compareSnapshots(before, sandbox::MachineSnapshot::take(*machine->read())))
      causes.push_back("it changed the machine: " + change);
    for (const std::string& left : machine->unpackingLeft())
      causes.push_back("it left an unpacking folder: " + left);
    machine->dropMachine();
    machines.dropShared();
    for (const std::string& cause : causes) report << "  FAILED: " << cause << '\n';
    report << (causes.empty() ? "  passed\n" : "  failed\n");
    passed = passed && causes.empty();
  }
  return passed;
}

}  // namespace vlq::pack
