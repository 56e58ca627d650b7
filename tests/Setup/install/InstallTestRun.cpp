/*
 * Builds a setup package in memory, lays it on a sandbox machine, drives the wizard with a
 * generated key script and reads back what the install left. The package's settings steer both
 * sides: they become the settings file of the run, and a kept copy tells the script walker which
 * pages to expect. The package's files are written during construction, so a package must be
 * complete before the run object is made, and the readers are of use after the install.
 */
#include "Setup/install/InstallTestRun.h"

#include "platform/Errors.h"

namespace vlq::test {

SettingsFields InstallPackage::defaultSettings() {
  SettingsFields f;
  f.ShowDescription = "0";
  f.ShowContract = "0";
  f.FileCount = "0";
  f.InstallTypeCount = "0";
  f.DefaultGroupName = "\"Gruppo\"";
  return f;
}

void InstallPackage::addFile(int number, const std::string& name, const std::string& destination,
                             int kind, const std::string& bytes) {
  // The number ties the record to its data file: number 0, "prog.exe", "p\", kind 6 appends
  // 0,"prog.exe","p\",6 and stores the bytes as "file 0.setup". FileCount is not raised here; the
  // caller sets it. Quotes inside a name are not escaped.
  files["Setup.f"] += std::to_string(number) + ",\"" + name + "\",\"" + destination + "\"," +
                      std::to_string(kind) + "\r\n";
  files["file " + std::to_string(number) + ".setup"] = bytes;
}

std::string walkToInstall(const SettingsFields& settings, int installType) {
  // stoi throws on empty or non-numeric text, so the count fields must hold numbers.
  const auto number = [](const std::string& field) { return std::stoi(field); };
  std::string script;
  // The folder and group pages always; the install-type and extension pages when counted.
  script += "key Enter\nkey Enter\n";
  if (number(settings.InstallTypeCount) != 0) {
    // The click has to come before the Enter that leaves the page. Without an install-type page,
    // installType has no effect.
    if (installType >= 0) script += "click Op_Tipo(" + std::to_string(installType) + ")\n";
    script += "key Enter\n";
  }
  if (number(settings.ExtensionCount) != 0) script += "key Enter\n";
  return script + "key Enter\n";  // the summary's forward step: the install run
}

InstallTestRun::InstallTestRun(const InstallPackage& package)
    : SetupTestRun([&] {
        // The base is built before settings_, so this reads the parameter and not the member.
        PackageFiles files;
        files.settings = package.settings.file();
        return files;
      }()),
      settings_(package.settings) {
  for (const auto& [name, bytes] : package.files) machine().writeFile(kPackageDir + name, bytes);
}

int InstallTestRun::install(const std::string& answers, int installType) {
  return run(walkToInstall(settings_, installType) + answers);
}

std::string InstallTestRun::file(const std::string& windowsPath) {
  return machine().platform().fileSystem.readFile(windowsPath);
}

bool InstallTestRun::exists(const std::string& windowsPath) {
  try {
    // The result is not needed, only whether the call throws; a PlatformError of whatever cause
    // counts as absent.
    machine().platform().fileSystem.attributes(windowsPath);
    return true;
  } catch (const PlatformError&) {
    return false;
  }
}

std::vector<std::string> InstallTestRun::log(const std::string& programFolder) {
  std::vector<std::string> lines;
  const std::string bytes = file(programFolder + "UnInstall.VLQUninstall");
  for (std::size_t at = 0; at < bytes.size();) {
    const std::size_t end = bytes.find("\r\n", at);
    // An unfinished last line fails the test instead of being dropped; an empty log gives no
    // lines.
    if (end == std::string::npos) throw Error("the log's last line has no CR LF");
    lines.push_back(bytes.substr(at, end - at));
    at = end + 2;
  }
  return lines;
}

std::vector<std::string> InstallTestRun::captions() const {
  const std::string prefix = "caption F_Principale L_R \"";
  std::vector<std::string> out;
  for (const std::string& line : transcriptLines(prefix))
    out.push_back(line.substr(prefix.size(), line.size() - prefix.size() - 1));
  return out;
}

std::optional<std::pair<uint32_t, std::string>> InstallTestRun::value(RegKey root,
                                                                      const std::string& key,
                                                                      const std::string& name) {
  Registry& registry = machine().platform().registry;
  RegKeyHandle handle(registry);
  if (registry.openKey(root, key, 0, regaccess::Read, handle.out()) != 0) return std::nullopt;
  uint32_t type = 0, size = 0;
  // The empty buffer makes this call ask for the type and size only; the second call fetches the
  // bytes.
  if (registry.queryValue(handle.get(), name, &type, {}, &size) != 0) return std::nullopt;
  std::vector<uint8_t> data(size);
  registry.queryValue(handle.get(), name, nullptr, data, &size);
  return std::make_pair(type, std::string(data.begin(), data.end()));
}

std::optional<std::string> InstallTestRun::text(RegKey root, const std::string& key,
                                                const std::string& name) {
  const auto found = value(root, key, name);
  if (!found || found->first != regtype::Sz || found->second.empty()) return std::nullopt;
  // Drops the final NUL: five bytes "Demo\0" give "Demo", and a lone NUL gives an empty text, not
  // nullopt.
  return found->second.substr(0, found->second.size() - 1);
}

}  // namespace vlq::test
