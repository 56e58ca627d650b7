// The registry additions: the values of setup.r, written in file order under the roots and with
// the types their codes name. The log does not name them: they stay after an uninstall.

#include <optional>

#include "Setup/Modulo1.h"
#include "Setup/PackageFieldReader.h"
#include "Setup/SetupState.h"
#include "Setup/install/InstallRun.h"
#include "common/ErrorModes.h"

namespace vlq {

namespace {

// The root of a RootCode and the type of a TypeCode, bare numbers or quoted digits.
std::optional<RegKey> rootOf(const PackageField& code) {
  static constexpr RegKey roots[] = {regroot::ClassesRoot, regroot::CurrentUser,
                                     regroot::LocalMachine, regroot::Users, regroot::CurrentConfig};
  for (int i = 0; i < 5; ++i)
    if (code.equalsNumber(i)) return roots[i];
  return std::nullopt;
}

std::optional<uint32_t> typeOf(const PackageField& code) {
  static constexpr uint32_t types[] = {regtype::Sz, regtype::Dword, regtype::Binary};
  for (int i = 0; i < 3; ++i)
    if (code.equalsNumber(i)) return types[i];
  return std::nullopt;
}

}  // namespace

void addRegistryValues(InstallRun& run) {
  run.showStep("Aggiunte al Registro ...");
  const SetupState& s = run.state();
  if (s.PackageSettings.RegistryEntryCount <= 0) return;
  Platform& platform = run.platform();

  std::optional<PackageFieldReader> reader;
  skipStep([&] { reader.emplace(platform.fileSystem.readFile(s.PackageDir + "setup.r")); });
  // A file that could not be read has no end to test: nothing is written.
  while (reader && !reader->atEnd()) {
    PackageField rootCode, keyPath, valueName, valueData, typeCode;
    try {
      for (PackageField* field : {&rootCode, &keyPath, &valueName, &valueData, &typeCode})
        *field = reader->read();
    } catch (const EndOfFileError&) {
      break;  // a record cut short writes nothing
    }
    // A record whose codes are outside the tables writes nothing.
    const auto root = rootOf(rootCode);
    const auto type = typeOf(typeCode);
    if (!root || !type) continue;
    skipStep([&] { CreateRegistryKey(platform.registry, keyPath.toText(), *root); });
    skipStep([&] {
      SetRegistryValue(platform.registry, *root, keyPath.toText(), valueName.toText(),
                       valueData.toText(), *type);
    });
  }
}

}  // namespace vlq
