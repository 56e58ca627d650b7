#include "Pack/PackageWriter.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <random>

#include "Package/FileList.h"
#include "Package/PackageFormat.h"

namespace vlq::pack {

namespace {

// A count of setup.in1: the list's length, or 32767 when longer (a count only switches its stage
// on; the list is read to its end).
int16_t count(std::size_t size) {
  return static_cast<int16_t>(std::min<std::size_t>(size, 32767));
}

// The InstallTypeCount that offers the description's install types (fewer than two offer no page:
// the first type applies), among the counts 0, 1 and 3 that a package is written with.
int16_t installTypeCount(std::size_t types) {
  const int wanted = types < 2 ? 0 : static_cast<int>(types);
  for (const int16_t c : {0, 1, 3})
    if (offeredInstallTypes(c) == wanted) return c;
  throw WriteError("more than three install types");
}

std::string settings(const Description& d) {
  PackageSettings s;
  s.ShowDescription = d.hasDescription;
  s.ProgramName = d.programName;
  s.ProgramVersion = d.programVersion;
  s.DefaultFolderName = d.defaultFolder;
  s.DefaultGroupName = d.defaultGroup;
  s.BackdropScheme = d.backdropScheme;
  s.FileCount = count(d.files.size());
  s.RegistryEntryCount = count(d.registry.size());
  s.ShortcutCount = count(d.shortcuts.size());
  s.InstallTypeCount = installTypeCount(d.installTypes.size());
  std::string* captions[] = {&s.InstallTypeCaption1, &s.InstallTypeCaption2,
                             &s.InstallTypeCaption3};
  for (std::size_t i = 0; i < d.installTypes.size() && i < 3; ++i) *captions[i] = d.installTypes[i];
  s.ExtensionCount = count(d.extensions.size());
  s.ShowContract = d.hasContract;
  s.OfferRestart = d.offerRestart;
  return writtenSettings(s);
}

std::string fileList(const Description& d) {
  std::string out;
  std::string row[filecol::Count];
  for (const PackFile& f : d.files) {
    row[filecol::Number] = std::to_string(f.number);
    row[filecol::Name] = f.name;
    row[filecol::Destination] = f.destination;
    row[filecol::Kind] = std::to_string(f.kind);
    out += writtenRecord(kFileList, row);
  }
  return out;
}

std::string shortcutList(const Description& d) {
  std::string out;
  std::string row[shortcutcol::Count];
  for (const PackShortcut& s : d.shortcuts) {
    row[shortcutcol::Target] = std::to_string(s.target);
    row[shortcutcol::Name] = s.name;
    row[shortcutcol::Arguments] = s.arguments;
    row[shortcutcol::Location] = s.location;
    out += writtenRecord(kShortcutList, row);
  }
  return out;
}

std::string extensionList(const Description& d) {
  std::string out;
  for (const PackExtension& e : d.extensions) {
    std::string row[extcol::Count];
    row[extcol::Target] = std::to_string(e.target);
    row[extcol::Name] = e.extension;
    row[extcol::TypeDescription] = e.description;
    row[extcol::IconIndex] = std::to_string(e.iconIndex);
    row[extcol::ShowExtensionCode] = e.alwaysShowExtension ? "6" : "0";
    for (std::size_t i = 0; i < e.verbs.size() && i < 3; ++i) {
      row[extcol::Verb1 + 2 * i] = e.verbs[i].name;
      row[extcol::Verb1Arguments + 2 * i] = e.verbs[i].arguments;
    }
    out += writtenRecord(kExtensionList, row);
  }
  return out;
}

std::string registryList(const Description& d) {
  std::string out;
  std::string row[regcol::Count];
  for (const PackRegistryValue& v : d.registry) {
    row[regcol::Root] = std::to_string(v.rootCode);
    row[regcol::Key] = v.key;
    row[regcol::Name] = v.name;
    // A text's data in double quotes, a number's digits bare.
    row[regcol::Data] = v.quoted ? writtenField(ValueKind::Text, v.data) : v.data;
    row[regcol::Type] = std::to_string(v.typeCode);
    out += writtenRecord(kRegistryList, row);
  }
  return out;
}

void writeFile(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // Closed before the test, because the last buffered bytes may reach the disk only now and a
  // failure would show only after this.
  out.close();
  if (!out) throw WriteError("cannot write " + path.string());
}

void copyFile(const std::filesystem::path& from, const std::filesystem::path& to) {
  std::error_code error;
  // The form with an error code throws no filesystem_error for a failed copy, so callers get a
  // WriteError that names both paths.
  std::filesystem::copy_file(from, to, std::filesystem::copy_options::overwrite_existing, error);
  if (error) throw WriteError("cannot copy " + from.string() + " to " + to.string());
}

// A data file keeps its source's time of last change, which an install compares with the time of
// a file it would replace.
void copyDataFile(const std::filesystem::path& from, const std::filesystem::path& to) {
  copyFile(from, to);
  std::error_code error;
  const auto changed = std::filesystem::last_write_time(from, error);
  if (!error) std::filesystem::last_write_time(to, changed, error);
  if (error) throw WriteError("cannot give " + to.string() + " the time of " + from.string());
}

}  // namespace

std::vector<TextFile> packageTexts(const Description& d) {
  std::vector<TextFile> texts{{"setup.in1", settings(d)}};
  // The same two flags go into setup.in1, so what it announces agrees with the files made here.
  if (d.hasDescription) texts.push_back({"setup.tx_", d.descriptionText});
  if (d.hasContract) texts.push_back({"setup.ct_", d.contractText});
  texts.push_back({"Setup.f", fileList(d)});
  texts.push_back({"Setup.l", shortcutList(d)});
  texts.push_back({"setup.es", extensionList(d)});
  texts.push_back({"setup.r", registryList(d)});
  return texts;
}

void writePackage(const Description& d, const std::filesystem::path& dir,
                  const Programs& programs) {
  std::error_code error;
  std::filesystem::create_directories(dir, error);
  if (error) throw WriteError("cannot make the folder " + dir.string());
  for (const TextFile& text : packageTexts(d)) writeFile(dir / text.name, text.bytes);
  for (const PackFile& f : d.files) copyDataFile(f.source, dir / dataFileName(f.number));
  if (!d.picture.empty()) copyFile(d.picture, dir / "setup.fig");
  const std::filesystem::path& uninstaller =
      d.uninstaller.empty() ? programs.uninstaller : d.uninstaller;
  if (uninstaller.empty())
    writeFile(dir / "Un.e", kPlaceholderUninstaller);
  else
    copyFile(uninstaller, dir / "Un.e");
  copyFile(programs.setup, dir / programs.setupName);
}

namespace {

// A name beside path that nothing else takes: path's name, a dot before it and a random suffix.
std::filesystem::path besides(const std::filesystem::path& path, const char* what) {
  std::random_device random;
  return path.parent_path() /
         ("." + path.filename().string() + "." + what + "-" + std::to_string(random()));
}

}  // namespace

StagedPackage::StagedPackage(const std::filesystem::path& target) {
  namespace fs = std::filesystem;
  target_ = fs::absolute(target).lexically_normal();
  if (target_.filename().empty()) target_ = target_.parent_path();
  std::error_code error;
  if (fs::exists(target_, error) && !fs::is_directory(target_, error))
    throw WriteError(target.string() + " is a file, not a package folder");
  if (fs::is_directory(target_, error) && !fs::is_empty(target_, error) &&
      !fs::exists(target_ / "setup.in1", error))
    throw WriteError(target.string() +
                     " holds files but no package (no setup.in1); build replaces only a package");
  staged_ = besides(target_, "new");
  fs::create_directories(staged_, error);
  if (error) throw WriteError("cannot make the folder " + staged_.string());
}

StagedPackage::~StagedPackage() {
  std::error_code error;
  if (!placed_) std::filesystem::remove_all(staged_, error);
}

void StagedPackage::putInPlace() {
  namespace fs = std::filesystem;
  std::error_code error;
  const fs::path earlier = besides(target_, "old");
  const bool replacing = fs::exists(target_, error);
  if (replacing) fs::rename(target_, earlier, error);
  if (!error) fs::rename(staged_, target_, error);
  if (error) {
    if (replacing) fs::rename(earlier, target_, error);
    throw WriteError("cannot put the package in place at " + target_.string());
  }
  placed_ = true;
  fs::remove_all(earlier, error);
}

}  // namespace vlq::pack
