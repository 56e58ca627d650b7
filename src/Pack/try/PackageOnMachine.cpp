#include "Pack/try/PackageOnMachine.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <span>

#include "Pack/HostFile.h"
#include "Package/ExtensionList.h"
#include "Package/FileList.h"
#include "Package/PackageCodes.h"
#include "Package/RegistryAdditions.h"
#include "Package/ShortcutList.h"
#include "Package/TextOrNumber.h"
#include "Setup/Modulo1.h"
#include "platform/Ansi.h"
#include "platform/Errors.h"
#include "platform/sandbox/SandboxMachine.h"
#include "platform/sandbox/WindowsPath.h"

namespace vlq::pack {

namespace {

namespace fs = std::filesystem;

// A package list's bytes; empty when the package has no such file, as setup reads it.
std::string packageList(const fs::path& package, const char* name) {
  return fs::is_regular_file(package / name) ? readHostFile(package / name) : std::string();
}

// A path as the machine reads it, for comparing; the text itself when it is none.
std::string normalPath(const std::string& path) {
  try {
    return sandbox::WindowsPath::parse(path, sandbox::WindowsPath{}).text();
  } catch (const PlatformError&) {
    return path;
  }
}

// A registry value as it is stored: its type and bytes.
struct StoredValue {
  uint32_t type = regtype::None;
  std::vector<uint8_t> data;
  friend bool operator==(const StoredValue&, const StoredValue&) = default;
};

std::optional<StoredValue> storedValue(Registry& registry, RegKey root, const std::string& key,
                                       const std::string& name) {
  RegKeyHandle open(registry);
  if (registry.openKey(root, key, 0, regaccess::QueryValue, open.out()) != 0) return std::nullopt;
  StoredValue value;
  uint32_t size = 0;
  if (registry.queryValue(open.get(), name, &value.type, {}, &size) != 0) return std::nullopt;
  value.data.resize(size);
  if (registry.queryValue(open.get(), name, &value.type, value.data, &size) != 0)
    return std::nullopt;
  value.data.resize(size);
  return value;
}

// What the installer's value writer hands the registry: the one value written into the key it is
// given, and nothing else.
class ValueRecorder : public Registry {
 public:
  std::optional<StoredValue> written;

  uint32_t openKey(RegKey, const std::string&, uint32_t, uint32_t, RegKey* key) override {
    *key = 0;
    return kRefused;
  }
  uint32_t queryValue(RegKey, const std::string&, uint32_t*, std::span<uint8_t>,
                      uint32_t*) override {
    return kRefused;
  }
  uint32_t createKey(RegKey, const std::string&, uint32_t, const std::string&, uint32_t, uint32_t,
                     RegKey* key, uint32_t*) override {
    *key = 0;
    return kRefused;
  }
  uint32_t setValue(RegKey, const std::string&, uint32_t, uint32_t type,
                    std::span<const uint8_t> data) override {
    written = StoredValue{type, {data.begin(), data.end()}};
    return 0;
  }
  uint32_t deleteKey(RegKey, const std::string&) override { return kRefused; }
  uint32_t deleteValue(RegKey, const std::string&) override { return kRefused; }
  uint32_t enumKey(RegKey, uint32_t, std::string*) override { return kRefused; }
  uint32_t enumValue(RegKey, uint32_t, std::string*) override { return kRefused; }
  uint32_t closeKey(RegKey) override { return 0; }

 private:
  static constexpr uint32_t kRefused = 5;  // access denied
};

// A value the install writes, as the report names it: ROOT\KEY\NAME, "@" for the default value.
struct ExpectedValue {
  RegKey root;
  std::string key, name;
  StoredValue value;

  std::string label() const {
    std::string text = "HKEY_?";
    for (const RegistryRootCode& code : kRegistryRootCodes)
      if (code.root == root) text = code.name;
    return ansiToUtf8(text + "\\" + key + "\\" + (name.empty() ? "@" : name));
  }
  bool sameValue(const ExpectedValue& other) const {
    const auto trimmed = [](std::string k) {
      while (!k.empty() && k.back() == '\\') k.pop_back();
      return k;
    };
    return root == other.root && equalsNoCase(trimmed(key), trimmed(other.key)) &&
           equalsNoCase(name, other.name);
  }
};

// The values in the order they are written: a later write of a value replaces the earlier one.
void expect(std::vector<ExpectedValue>& values, ExpectedValue value) {
  const auto same = std::find_if(values.begin(), values.end(),
                                 [&](const ExpectedValue& v) { return v.sameValue(value); });
  if (same != values.end()) values.erase(same);
  values.push_back(std::move(value));
}

class PackageCheck {
 public:
  PackageCheck(const fs::path& package, const PackageSettings& settings, const Round& round,
               const std::string& programFolder, sandbox::SandboxMachine& machine)
      : package_(package),
        settings_(settings),
        round_(round),
        programFolder_(programFolder),
        machine_(machine),
        platform_(machine.platform()),
        files_(readFileList(packageList(package, "Setup.f"))) {
    const int option = round.typeOption < 0 ? 0 : round.typeOption;
    for (const InstallTypeKinds& type : kInstallTypeKinds)
      if (type.option == option) std::copy(std::begin(type.kinds), std::end(type.kinds), kinds_);
  }

  std::vector<std::string> run() {
    // Without files no file, shortcut or association is made.
    if (settings_.FileCount >= 1) {
      checkFiles();
      if (settings_.ShortcutCount > 0) checkShortcuts();
      if (settings_.ExtensionCount > 0 && !round_.noExtensions) expectAssociations();
    }
    if (settings_.RegistryEntryCount > 0) expectRegistryAdditions();
    checkValues();
    return causes_;
  }

 private:
  // The installed path of a record of an accepted kind; none for a record not installed, or with
  // no place (the run names it among what it could not make).
  std::optional<std::string> installedPath(const FileEntry& entry) {
    if (!kindAccepted(entry.FileKind, kinds_)) return std::nullopt;
    const std::optional<Destination> destination = destinationOf(
        entry.FileDestination, programFolder_, machine_.settings().systemFolder + "\\",
        machine_.settings().windowsFolder + "\\",
        [&] { return ShellFolderPath(platform_.registry, "Fonts"); });
    if (!destination || destination->DestinationFolder.empty()) return std::nullopt;
    return destination->DestinationFolder + entry.FileName;
  }

  // The first record with the number, as the shortcut and association stages find a target.
  const FileEntry* fileEntry(const std::optional<double>& number) {
    for (const FileEntry& entry : files_)
      if (number && entry.FileNumber == *number) return &entry;
    return nullptr;
  }

  void checkFiles() {
    for (const FileEntry& entry : files_) {
      const std::optional<std::string> path = installedPath(entry);
      if (!path) continue;
      std::string bytes;
      try {
        bytes = platform_.fileSystem.readFile(*path);
      } catch (const PlatformError&) {
        causes_.push_back("a file the package holds is missing: " + ansiToUtf8(*path));
        continue;
      }
      const fs::path data = package_ / dataFileName(entry.FileNumber);
      if (!fs::is_regular_file(data) || readHostFile(data) != bytes)
        causes_.push_back("a file the package holds is not its data file " +
                          data.filename().string() + ": " + ansiToUtf8(*path));
    }
  }

  void checkShortcuts() {
    Registry& registry = platform_.registry;
    const std::string programs = ShellFolderPath(registry, "Programs");
    const std::string group = trimmedGroupName(settings_.DefaultGroupName);
    for (const ShortcutRecord& shortcut : readShortcutList(packageList(package_, "Setup.l"))) {
      const FileEntry* entry = fileEntry(shortcut.target.numericValue());
      const std::optional<std::string> target = entry ? installedPath(*entry) : std::nullopt;
      if (!target || programs.empty()) continue;
      std::string folder;
      const std::string& code = shortcut.location.toText();
      if (code.empty()) folder = groupFolderPath(programs, group);
      for (const ShortcutLocation& location : kShortcutLocations)
        if (code == location.code) folder = ShellFolderPath(registry, location.shellFolder);
      if (folder.empty()) continue;  // setup stops at an unknown code, or has no place for it
      const std::string link = shortcutPath(folder, shortcut.name.toText());
      std::string starts;
      try {
        starts = platform_.shell.shortcutTarget(link);
      } catch (const PlatformError&) {
        causes_.push_back("a shortcut the package holds is missing: " + ansiToUtf8(link));
        continue;
      }
      if (!equalsNoCase(normalPath(starts), normalPath(*target)))
        causes_.push_back("the shortcut " + ansiToUtf8(link) + " starts " + ansiToUtf8(starts) +
                          ", not " + ansiToUtf8(*target));
    }
  }

  // The association stage's writes, all under HKEY_CLASSES_ROOT and text: the extensions in the
  // order of the wizard's sorted list (case-blind), each row of the table with that name in turn.
  void expectAssociations() {
    std::vector<ExtensionRow> table = readExtensionRecords(packageList(package_, "setup.es"));
    std::vector<std::string> names;
    for (const ExtensionRow& row : table)
      if (std::find(names.begin(), names.end(), row[extcol::Name]) == names.end())
        names.push_back(row[extcol::Name]);
    std::stable_sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
      return lowerAnsi(a) < lowerAnsi(b);
    });
    table.resize(static_cast<std::size_t>(settings_.ExtensionCount));
    const auto text = [&](const std::string& key, const std::string& name,
                          const std::string& data) {
      expect(values_, {regroot::ClassesRoot, key, name, {regtype::Sz, textData(data)}});
    };
    for (const std::string& name : names)
      for (const ExtensionRow& row : table) {
        if (row[extcol::Name] != name) continue;
        const FileEntry* entry =
            fileEntry(PackageField::ofText(row[extcol::Target]).numericValue());
        const std::optional<std::string> target = entry ? installedPath(*entry) : std::nullopt;
        if (!target) continue;
        const std::string type = name.empty() ? "fileA" : name.substr(1) + "fileA";
        text(name, "", type);
        text(type + "\\DefaultIcon", "", *target + "," + row[extcol::IconIndex]);
        if (row[extcol::ShowExtensionCode] == "6") text(type, "AlwaysShowExt", "");
        for (const int verb : {extcol::Verb1, extcol::Verb2, extcol::Verb3}) {
          const std::string& verbName = row[static_cast<std::size_t>(verb)];
          if (verbName.empty()) continue;
          text(type, "", row[extcol::TypeDescription]);
          if (verb == extcol::Verb1) text(type + "\\Shell", "", verbName);
          text(type + "\\Shell\\" + verbName + "\\command", "",
               "\"" + *target + "\" " + row[static_cast<std::size_t>(verb) + 1]);
        }
      }
  }

  // The values of setup.r in file order, their data as the installer's writer gives it to the
  // registry; a value its type cannot convert is not written.
  void expectRegistryAdditions() {
    for (const RegistryAddition& addition :
         readRegistryAdditions(packageList(package_, "setup.r"))) {
      ValueRecorder recorder;
      try {
        WriteRegistryValue(recorder, 0, addition.valueName, addition.type,
                           TextOrNumber(addition.data));
      } catch (const ConversionError&) {
      }
      if (recorder.written)
        expect(values_, {addition.root, addition.keyPath, addition.valueName, *recorder.written});
    }
  }

  void checkValues() {
    for (const ExpectedValue& expected : values_) {
      const std::optional<StoredValue> stored =
          storedValue(platform_.registry, expected.root, expected.key, expected.name);
      if (!stored)
        causes_.push_back("a registry value the package holds is missing: " + expected.label());
      else if (*stored != expected.value)
        causes_.push_back("a registry value is not the package's: " + expected.label());
    }
  }

  const fs::path& package_;
  const PackageSettings& settings_;
  const Round& round_;
  const std::string& programFolder_;
  sandbox::SandboxMachine& machine_;
  Platform& platform_;
  std::vector<FileEntry> files_;
  int16_t kinds_[3] = {0, 0, 0};
  std::vector<ExpectedValue> values_;
  std::vector<std::string> causes_;
};

}  // namespace

std::vector<std::string> missingFromMachine(const fs::path& package,
                                            const PackageSettings& settings, const Round& round,
                                            const std::string& programFolder,
                                            sandbox::SandboxMachine& machine) {
  return PackageCheck(package, settings, round, programFolder, machine).run();
}

}  // namespace vlq::pack
