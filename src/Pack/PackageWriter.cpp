#include "Pack/PackageWriter.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <random>

#include "Setup/install/FileList.h"

namespace vlq::pack {

namespace {

// A count of setup.in1: the list's length, or 32767 when longer (a count only switches its stage
// on; the list is read to its end).
std::string count(std::size_t size) {
  return std::to_string(std::min<std::size_t>(size, 32767));
}

std::string quoted(const std::string& text) {
  return '"' + text + '"';
}

std::string flag(bool set) {
  return set ? "1" : "0";
}

// InstallTypeCount: 1 offers two types, 2 or more three; fewer than two types offer no page.
std::string installTypeCount(std::size_t types) {
  return types < 2 ? "0" : types == 2 ? "1" : "3";
}

std::string settings(const Description& d) {
  std::string captions;
  for (std::size_t i = 0; i < 3; ++i)
    captions += ',' + quoted(i < d.installTypes.size() ? d.installTypes[i] : "");
  return flag(d.hasDescription) + ',' + quoted(d.programName) + ',' + quoted(d.programVersion) +
         ',' + quoted(d.defaultFolder) + ',' + quoted(d.defaultGroup) + "\r\n" +
         std::to_string(d.backdropScheme) + "\r\n" + count(d.files.size()) + ',' +
         count(d.registry.size()) + ',' + count(d.shortcuts.size()) + "\r\n" +
         installTypeCount(d.installTypes.size()) + captions + "\r\n" + count(d.extensions.size()) +
         ',' + flag(d.hasContract) + ',' + flag(d.offerRestart) + "\r\n";
}

std::string fileList(const Description& d) {
  std::string out;
  for (const PackFile& f : d.files)
    out += std::to_string(f.number) + ',' + quoted(f.name) + ',' + quoted(f.destination) + ',' +
           std::to_string(f.kind) + "\r\n";
  return out;
}

std::string shortcutList(const Description& d) {
  std::string out;
  for (const PackShortcut& s : d.shortcuts)
    out += std::to_string(s.target) + ',' + quoted(s.name) + ',' + quoted(s.arguments) + ',' +
           quoted(s.location) + "\r\n";
  return out;
}

std::string extensionList(const Description& d) {
  std::string out;
  for (const PackExtension& e : d.extensions) {
    out += std::to_string(e.target) + ',' + quoted(e.extension) + ',' + quoted(e.description) +
           ',' + std::to_string(e.iconIndex) + ',' + (e.alwaysShowExtension ? "6" : "0");
    for (std::size_t i = 0; i < 3; ++i) {
      const PackVerb verb = i < e.verbs.size() ? e.verbs[i] : PackVerb{};
      out += ',' + quoted(verb.name) + ',' + quoted(verb.arguments);
    }
    out += "\r\n";
  }
  return out;
}

std::string registryList(const Description& d) {
  std::string out;
  for (const PackRegistryValue& v : d.registry)
    out += std::to_string(v.rootCode) + ',' + quoted(v.key) + ',' + quoted(v.name) + ',' +
           (v.quoted ? quoted(v.data) : v.data) + ',' + std::to_string(v.typeCode) + "\r\n";
  return out;
}

void writeFile(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  out.close();
  if (!out) throw WriteError("cannot write " + path.string());
}

void copyFile(const std::filesystem::path& from, const std::filesystem::path& to) {
  std::error_code error;
  std::filesystem::copy_file(from, to, std::filesystem::copy_options::overwrite_existing, error);
  if (error) throw WriteError("cannot copy " + from.string() + " to " + to.string());
}

}  // namespace

std::vector<TextFile> packageTexts(const Description& d) {
  std::vector<TextFile> texts{{"setup.in1", settings(d)}};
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
  for (const PackFile& f : d.files) copyFile(f.source, dir / dataFileName(f.number));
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
