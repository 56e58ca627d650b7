#include "Pack/DescriptionRules.h"

#include <cmath>
#include <cstdint>
#include <string_view>
#include <vector>

#include "Package/PackageCodes.h"
#include "platform/Ansi.h"
#include "platform/WindowsNames.h"
#include "platform/sandbox/ItalianLayout.h"
#include "platform/sandbox/MachineSettings.h"

namespace vlq::pack {

namespace {

// The registry's limits: a key's level, its whole name with the root's, a value's name, and the
// data of a value in the standard format.
constexpr std::size_t kMaxKeyLevel = 255;
constexpr std::size_t kMaxKeyName = 255;
constexpr std::size_t kMaxValueName = 16383;
constexpr std::size_t kMaxValueData = 1 << 20;

// The levels of a path between its backslashes: "" is one empty level.
std::vector<std::string_view> levels(std::string_view path) {
  std::vector<std::string_view> out;
  for (std::size_t start = 0;;) {
    const std::size_t end = path.find('\\', start);
    out.push_back(path.substr(start, end == std::string_view::npos ? end : end - start));
    if (end == std::string_view::npos) return out;
    start = end + 1;
  }
}

// A TAB where a path stands is most likely TOML's "\t" in double quotes.
std::string tabHint(std::string_view text) {
  return text.find('\t') == std::string_view::npos
             ? ""
             : " (in double quotes \"\\t\" is a TAB: write the path in single quotes, "
               "'Documenti\\test')";
}

// A name in a message, in UTF-8: a long one by its beginning.
std::string shown(std::string_view ansi) {
  if (ansi.size() > 60) return "\"" + ansiToUtf8(ansi.substr(0, 40)) + "...\"";
  return "\"" + ansiToUtf8(ansi) + "\"";
}

// The folders of the sandbox's Italian machine that the package's paths begin with.
struct Machine {
  std::string windows, system, programs;
  std::vector<std::pair<const char*, std::string>> shellFolders;

  Machine() {
    const sandbox::MachineSettings settings = sandbox::MachineSettings::italian();
    windows = settings.windowsFolder;
    system = settings.systemFolder;
    shellFolders = sandbox::italianShellFolders(windows);
    programs = shellFolder("Programs");
  }
  std::string shellFolder(std::string_view name) const {
    for (const auto& [folderName, path] : shellFolders)
      if (equalsNoCase(folderName, name)) return path;
    return "";
  }
  // The folder of a shortcut location code: the group's (under Programs), or a special folder.
  std::string locationFolder(const std::string& code, const std::string& groupFolder) const {
    for (const ShortcutLocation& location : kShortcutLocations)
      if (code == location.code) return shellFolder(location.shellFolder);
    return groupFolder;
  }
  // The base folder of a destination code, the program folder given.
  std::string baseFolder(std::string_view code, const std::string& programFolder) const {
    if (code == "s\\") return system;
    if (code == "w\\") return windows;
    if (code == "f\\") return shellFolder("Fonts");
    if (code == "r\\") return programFolder.substr(0, 2);
    return programFolder;
  }
};

class Rules {
 public:
  Rules(const Description& d, DescriptionFindings& findings) : d_(d), findings_(findings) {}

  void apply() {
    program();
    for (const PackFile& file : d_.files) this->file(file);
    for (const PackShortcut& shortcut : d_.shortcuts) this->shortcut(shortcut);
    for (const PackExtension& extension : d_.extensions) this->extension(extension);
    for (const PackRegistryValue& value : d_.registry) registry(value);
  }

 private:
  static int lineOf(const Places& places, const std::string& field, int otherwise) {
    const auto found = places.find(field);
    return found == places.end() ? otherwise : found->second;
  }
  void error(const char* id, const Places& places, const std::string& field, int otherwise,
             const std::string& text) {
    findings_.error(id, lineOf(places, field, otherwise), field, text);
  }

  // Each level of a path as a name Windows can hold.
  void names(const Places& places, const std::string& field, int otherwise, std::string_view path,
             const char* consequence) {
    for (const std::string_view level : levels(path))
      if (const auto problem = windowsNameProblem(level))
        error("windows-name", places, field, otherwise,
              shown(level) + ": " + *problem + tabHint(level) + "; " + consequence);
  }

  // A path against the longest that Windows takes for a folder or a file.
  void length(const Places& places, const std::string& field, int otherwise,
              const std::string& path, bool folder, const char* consequence) {
    const std::size_t limit = folder ? kMaxFolderLength : kMaxPathLength;
    if (path.size() > limit)
      error("too-long", places, field, otherwise,
            (folder ? "the folder " : "the path ") + shown(path) + " is " +
                std::to_string(path.size()) + " characters on the Italian machine, more than the " +
                std::to_string(limit) + " of a Windows " + (folder ? "folder" : "path") + "; " +
                consequence);
  }

  void program() {
    const Places& p = d_.places;
    if (d_.programName.empty() && p.contains("program.name"))
      error("empty-value", p, "program.name", 0,
            "empty; setup's title and the system's list of programs would name no program");
    if (p.contains("program.folder")) {
      names(p, "program.folder", 0, d_.defaultFolder, "setup cannot make the program folder");
      programFolder_ = std::string(sandbox::kProgramFilesFolder) + "\\" + d_.defaultFolder;
      programFolderFits_ = programFolder_.size() <= kMaxFolderLength;
      length(p, "program.folder", 0, programFolder_, true,
             "setup cannot make the proposed program folder and ends without installing");
    }
    // setup drops the group's leading and trailing backslashes.
    std::string_view group = d_.defaultGroup;
    while (!group.empty() && group.front() == '\\') group.remove_prefix(1);
    while (!group.empty() && group.back() == '\\') group.remove_suffix(1);
    groupFolder_ = machine_.programs;
    if (!group.empty()) {
      names(p, "program.group", 0, group, "setup cannot make the group");
      groupFolder_ += "\\" + std::string(group);
      length(p, "program.group", 0, groupFolder_, true, "setup cannot make the group");
    }
  }

  void file(const PackFile& f) {
    const Places& p = f.places;
    names(p, "file.name", f.line, f.name, "setup cannot install the file");
    const std::string pathField = p.contains("file.path") ? "file.path" : "file.destination";
    if (!f.subPath.empty()) {
      if (const auto problem = subPathProblem(f.subPath))
        error("sub-path-outside", p, "file.path", f.line,
              shown(f.subPath) + " " + *problem +
                  ", which leaves the destination; setup installs the file outside it");
      else
        names(p, "file.path", f.line, f.subPath, "setup cannot make the folder");
    }
    const std::string_view code = std::string_view(f.destination).substr(0, 2);
    if (code == "p\\" && !programFolderFits_) return;  // reported at program.folder
    std::string folder = machine_.baseFolder(code, programFolder_);
    if (!f.subPath.empty()) folder += "\\" + f.subPath;
    length(p, pathField, f.line, folder, true, "setup cannot make it and installs nothing in it");
    length(p, "file.name", f.line, folder + "\\" + f.name, false, "setup cannot copy the file");
  }

  void shortcut(const PackShortcut& s) {
    const Places& p = s.places;
    names(p, "shortcut.name", s.line, s.name, "setup logs the shortcut but cannot make it");
    const std::string link =
        machine_.locationFolder(s.location, groupFolder_) + "\\" + s.name + ".lnk";
    length(p, "shortcut.name", s.line, link, false, "setup logs the shortcut but cannot make it");
  }

  void extension(const PackExtension& e) {
    const Places& p = e.places;
    if (const auto problem = windowsNameProblem(e.extension))
      error("windows-name", p, "extension.extension", e.line,
            shown(e.extension) + ": " + *problem + "; no file name can end with it");
    for (const PackVerb& verb : e.verbs)
      keyLevels(p, "extension.verbs", e.line, verb.name.empty() ? "" : verb.name);
  }

  // The levels of a key name: none empty, no control character, each within the registry's
  // length. Any other character may stand (HKEY_CLASSES_ROOT\* is a key).
  void keyLevels(const Places& p, const std::string& field, int line, std::string_view key) {
    for (const std::string_view level : levels(key)) {
      if (level.empty()) {
        error("registry-key", p, field, line,
              shown(key) +
                  " has an empty level (empty, or a leading, trailing or doubled backslash), "
                  "which the registry cannot name; setup writes nothing of it");
        return;
      }
      for (const char c : level)
        if (static_cast<unsigned char>(c) < 0x20) {
          error("control-character", p, field, line,
                "the control character " + std::to_string(static_cast<int>(c)) + " in " +
                    shown(key) + tabHint(key) + "; the registry's key holds it as it stands");
          return;
        }
      if (level.size() > kMaxKeyLevel)
        error("too-long", p, field, line,
              "a level of " + std::to_string(level.size()) + " characters, more than the " +
                  std::to_string(kMaxKeyLevel) + " of a registry key; setup writes nothing of it");
    }
  }

  void registry(const PackRegistryValue& v) {
    const Places& p = v.places;
    keyLevels(p, "registry.key", v.line, v.key);
    const std::string whole = std::string(kRegistryRootCodes[v.rootCode].name) + "\\" + v.key;
    if (whole.size() > kMaxKeyName)
      error("too-long", p, "registry.key", v.line,
            "the key's whole name is " + std::to_string(whole.size()) +
                " characters, more than the " + std::to_string(kMaxKeyName) +
                " the registry documents; setup may write nothing of it");
    if (v.name.size() > kMaxValueName)
      error("too-long", p, "registry.name", v.line,
            std::to_string(v.name.size()) + " characters, more than the " +
                std::to_string(kMaxValueName) + " of a value's name; setup writes no value");
    if (v.data.size() > kMaxValueData)
      error("too-long", p, "registry.data", v.line,
            std::to_string(v.data.size()) + " bytes, more than the " +
                std::to_string(kMaxValueData) +
                " of a registry value in the standard format; setup writes no value");
  }

  const Description& d_;
  DescriptionFindings& findings_;
  const Machine machine_;
  std::string programFolder_ = std::string(sandbox::kProgramFilesFolder) + "\\";
  bool programFolderFits_ = true;
  std::string groupFolder_;
};

}  // namespace

void applyRules(const Description& d, DescriptionFindings& findings) {
  Rules(d, findings).apply();
}

}  // namespace vlq::pack
