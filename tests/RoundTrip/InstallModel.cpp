#include "RoundTrip/InstallModel.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>

#include "Package/PackageFieldReader.h"
#include "platform/Ansi.h"
#include "platform/Errors.h"
#include "platform/SharedNames.h"

namespace vlq::test {

namespace {

// The fresh machine's folders, as its settings and its shell-folder table give them.
const std::string kWindowsDir = "C:\\WINDOWS\\";
const std::string kSystemDir = "C:\\WINDOWS\\SYSTEM\\";
const std::string kFontsDir = "C:\\WINDOWS\\FONTS\\";
// Unlike the folders above, this path has no closing backslash, so code that appends a group or
// link name adds one.
const std::string kProgramsPath = "C:\\WINDOWS\\Menu Avvio\\Programmi";
const std::string kUninstallList = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";

// The special folders by ShortcutLocation code.
struct SpecialFolder {
  const char* code;
  const char* path;
};
// These paths have no closing backslash either, and each starts with a three-character drive root
// that createShortcuts() cuts off.
constexpr SpecialFolder kSpecialFolders[] = {
    {"a", "C:\\WINDOWS\\Menu Avvio"},
    {"d", "C:\\WINDOWS\\Desktop"},
    {"p", "C:\\WINDOWS\\Preferiti"},
    {"e", "C:\\WINDOWS\\Menu Avvio\\Programmi\\Esecuzione automatica"},
    {"s", "C:\\WINDOWS\\SendTo"},
};

using Record = std::vector<PackageField>;

// The records of a package file, fields each, to the end of the file.
std::vector<Record> records(const std::string& bytes, std::size_t fields) {
  std::vector<Record> out;
  PackageFieldReader reader(bytes);
  // Only complete records are returned: when the bytes end in the middle of one, the fields
  // already read for it are dropped and the earlier records stand.
  while (!reader.atEnd()) {
    Record record;
    try {
      while (record.size() < fields) record.push_back(reader.read());
    } catch (const EndOfFileError&) {
      break;
    }
    out.push_back(std::move(record));
  }
  return out;
}

// A step that may fail; its failure is passed over, as skip mode does.
template <typename Step>
bool attempt(Step&& step) {
  // Only Error and what derives from it is swallowed. Other exceptions, such as std::out_of_range
  // from a standard container, still leave the step.
  try {
    step();
    return true;
  } catch (const Error&) {
    return false;
  }
}

// The registry operations of the stages: a key created with the keys along its path, a value
// (or a REG_SZ text) written into an existing key only, the text of a key's default value (empty
// unless it is REG_SZ).
void createKey(Registry& registry, RegKey root, const std::string& key) {
  RegKeyHandle handle(registry);
  // The result is ignored, so a key that could not be made shows up later as a setValue() that
  // finds nothing to open.
  registry.createKey(root, key, 0, "", 0, regaccess::AllButDelete, handle.out(), nullptr);
}

void setValue(Registry& registry, RegKey root, const std::string& key, const std::string& name,
              uint32_t type, const std::vector<uint8_t>& data) {
  RegKeyHandle handle(registry);
  // The key is opened, not created. Callers therefore run createKey() on this key or on one below
  // it first, or the value is silently not written.
  if (registry.openKey(root, key, 0, regaccess::AllButDelete, handle.out()) == 0)
    registry.setValue(handle.get(), name, 0, type, data);
}

void setText(Registry& registry, RegKey root, const std::string& key, const std::string& name,
             const std::string& text) {
  setValue(registry, root, key, name, regtype::Sz, textData(text));
}

std::string defaultText(Registry& registry, RegKey root, const std::string& key) {
  RegKeyHandle handle(registry);
  uint32_t type = 0, size = 0;
  // This first query passes no buffer and only learns the type and size; the second one below
  // fetches the bytes.
  if (registry.openKey(root, key, 0, regaccess::Read, handle.out()) != 0 ||
      registry.queryValue(handle.get(), "", &type, {}, &size) != 0 || type != regtype::Sz)
    return {};
  std::vector<uint8_t> data(size);
  registry.queryValue(handle.get(), "", nullptr, data, &size);
  const std::string text(data.begin(), data.end());
  // The stored bytes can include the terminating NUL, so the text is cut at the first one; without
  // a NUL, find() gives npos and the whole text stays.
  return text.substr(0, text.find('\0'));
}

}  // namespace

Destination destinationOf(const std::string& fileDestination, const std::string& programFolder) {
  // The first two characters choose the base folder and the rest is a sub-path taken as it stands.
  // For example, "w\Help\" gives "C:\WINDOWS\Help\" with logging on, while plain "w\" gives
  // "C:\WINDOWS\" with logging off. File names are appended directly to the result, so a sub-path
  // needs its own closing backslash.
  const std::string code = fileDestination.substr(0, 2);
  Destination destination;
  if (code == "p\\")
    destination = {programFolder, true};
  else if (code == "s\\")
    destination = {kSystemDir, false};
  else if (code == "w\\")
    destination = {kWindowsDir, false};
  else if (code == "f\\")
    destination = {kFontsDir, false};
  else if (code == "r\\")
    destination = {programFolder.substr(0, 3), true};
  else
    throw Error("the model has no destination " + fileDestination);
  // A sub-path is appended, and its files are logged whatever the code.
  if (fileDestination.size() > 2)
    destination = {destination.folder + fileDestination.substr(2), true};
  return destination;
}

// One install run: the state it keeps (accepted kinds, overwrite mode, group name, the open log)
// and its stages in their order.
class InstallModel::Run {
 public:
  Run(InstallModel& model, const InstallChoices& choices)
      : model_(model),
        choices_(choices),
        files_(model.machine_.fileSystem),
        registry_(model.machine_.registry),
        group_(choices.group.value_or(model.settings_.groupName)) {}

  std::string run() {
    const ModelSettings& s = model_.settings_;
    // The log of an earlier install into the folder, which the machine knows: its records that the
    // new log lacks follow the new log's own.
    const std::vector<std::string> earlier = std::move(model_.log_);
    model_.log_.clear();
    model_.incomplete_ = false;
    // The program folder's levels, each recorded whether or not it was made, then the log.
    std::vector<std::string> levels;
    const std::string folder = model_.programFolder();
    for (std::size_t at = folder.size() - s.folderName.size() - 1; at < folder.size(); ++at)
      if (folder[at] == '\\') levels.push_back(folder.substr(0, at + 1));
    for (const std::string& level : levels) attempt([&] { files_.createFolder(level); });
    attempt([&] { log_ = files_.createTextFile(model_.logPath()); });
    // The machine's list of logs names the log before its first record, by its path in lower case
    // (the fresh machine's folders have no short names).
    createKey(registry_, regroot::LocalMachine, kKnownLogsKey);
    setText(registry_, regroot::LocalMachine, kKnownLogsKey, lowerAnsi(model_.logPath()),
            model_.logPath());
    for (const std::string& level : levels) append("d" + level);

    const bool hasFiles = s.fileCount >= 1;
    if (hasFiles) setAcceptedKinds();
    if (hasFiles) copyFiles();
    if (hasFiles && s.shortcutCount > 0) createShortcuts();
    if (hasFiles && !choices_.noExtensions && s.extensionCount > 0) associateExtensions();
    installUninstaller();
    if (s.registryEntryCount > 0) addRegistryValues();
    registerUninstall();
    std::set<std::string> held(model_.log_.begin(), model_.log_.end());
    for (const std::string& line : earlier)
      if (held.insert(line).second) append(line);
    return answers_;
  }

 private:
  // The file and the model's copy grow together, which keeps log() equal to what was written to
  // the log file.
  void append(const std::string& record) {
    if (!log_) return;
    log_->writeLine(record);
    model_.log_.push_back(record);
  }

  void setAcceptedKinds() {
    // No choice (-1) accepts the same kinds as type 0. A type without an entry here makes at()
    // throw std::out_of_range, which ends the run.
    static const std::map<int, std::vector<double>> kinds = {
        {-1, {0, 2, 4}}, {0, {0, 2, 4}}, {1, {1, 2, 5}}, {3, {3, 4, 5}}};
    accepted_ = kinds.at(choices_.installType);
  }
  bool accepted(const PackageField& kind) const {
    // Kind 6 is accepted under every install type, and a kind without a numeric value under none.
    const auto value = kind.numericValue();
    return value && (*value == 6 || std::count(accepted_.begin(), accepted_.end(), *value) != 0);
  }

  // MakeDirLogged for every level of a folder path, the drive root first.
  void makeFoldersLogged(const std::string& folder) {
    // Each backslash ends one level: "C:\WINDOWS\FONTS\" gives "C:\", "C:\WINDOWS\" and
    // "C:\WINDOWS\FONTS\". Text after the last backslash is not made, so callers pass a path that
    // ends in one.
    for (std::size_t at = folder.find('\\'); at != std::string::npos;
         at = folder.find('\\', at + 1)) {
      const std::string level = folder.substr(0, at + 1);
      // A level with nothing there is recorded just before it is made.
      if (attempt([&] { files_.attributes(level); })) continue;
      // The record stays even when the creation below fails; uninstall() passes over a folder it
      // cannot remove.
      append("d" + level);
      attempt([&] { files_.createFolder(level); });
    }
  }

  void copyFiles() {
    for (const FileRecord& record : model_.fileList_) {
      if (!accepted(record.kind)) continue;
      const Destination destination = destinationOf(record.destination, model_.programFolder());
      makeFoldersLogged(destination.folder);
      const auto number = static_cast<long long>(*record.number.numericValue());
      // A number that is not negative gets a space where the minus sign would stand: 0 gives "file
      // 0.setup" and -1 gives "file-1.setup".
      const std::string source =
          model_.packageDir_ + "file" + (number < 0 ? "" : " ") + std::to_string(number) + ".setup";
      copyPackagedFile(source, destination.folder + record.name, destination.logged);
    }
  }

  void copyPackagedFile(const std::string& source, const std::string& target, bool logged) {
    bool exists = false;
    attempt([&] { exists = files_.probeRead(target); });
    if (exists) {
      // The dialog shows the date, length and attributes of both files; when one cannot be read,
      // neither the dialog nor the question comes, and the copy is tried at once.
      if (overwriteMode_ != 1 && (!described(target) || !described(source)))
        return copy(source, target, logged, false);
      if (!choices_.overwrite) throw Error("the case gives no answers for the existing " + target);
      const OverwriteAnswer answer = choices_.overwrite(target);
      if (overwriteMode_ != 1) {
        answers_ += "click Command1(" + std::to_string(answer.button) + ")\n";
        overwriteMode_ = answer.button;
      }
      if (overwriteMode_ == 2) return;
      answers_ += answer.uninstall ? "answer Yes\n" : "answer No\n";
      logged = answer.uninstall;
    }
    copy(source, target, logged, !exists);
  }
  bool described(const std::string& path) {
    return attempt([&] {
      files_.lastWriteTime(path);
      files_.fileLength(path);
      files_.attributes(path);
    });
  }
  // A new file's record comes before the copy, a replaced file's after it.
  void copy(const std::string& source, const std::string& target, bool logged, bool isNew) {
    if (logged && isNew) append("f" + target);
    if (!attempt([&] { files_.copyFile(source, target); })) {
      // Named in the run's last message; no shortcut or association is made for it.
      model_.incomplete_ = true;
      failed_.insert(lowerAnsi(target));
      return;
    }
    attempt([&] { copiedBytes_ += files_.fileLength(source); });
    if (logged && !isNew) append("f" + target);
  }

  void createShortcuts() {
    // The group name loses its backslashes at both ends; the uninstall shortcut uses it so.
    while (!group_.empty() && (group_.back() == '\\' || group_.front() == '\\'))
      group_.erase(group_.back() == '\\' ? group_.size() - 1 : 0, 1);
    const std::string climb = "..\\..\\..\\";  // one level for each backslash of kProgramsPath
    for (const Record& shortcut : records(model_.packageFile("Setup.l"), 4)) {
      const FileRecord* target = model_.fileRecord(shortcut[0]);
      if (target == nullptr) throw Error("a shortcut names no file: " + shortcut[1].toText());
      if (!accepted(target->kind)) continue;
      if (failed_.count(lowerAnsi(model_.targetOf(*target))) != 0) continue;
      const std::string& location = shortcut[3].toText();
      std::string linkFolder = group_;
      std::string folderPath = group_.empty() ? kProgramsPath : kProgramsPath + "\\" + group_;
      if (location.empty()) {
        makeFoldersLogged(folderPath + "\\");
      } else {
        const auto special =
            std::find_if(std::begin(kSpecialFolders), std::end(kSpecialFolders),
                         [&](const SpecialFolder& f) { return location == f.code; });
        if (special == std::end(kSpecialFolders)) throw Error("no location " + location);
        folderPath = special->path;
        linkFolder = climb + folderPath.substr(3);
      }
      const std::string& name = shortcut[1].toText();
      if (firstProgram_.empty() && lowerAnsi(model_.targetOf(*target)).ends_with(".exe"))
        firstProgram_ = model_.targetOf(*target);
      append("f" + folderPath + "\\" + name + ".lnk");
      attempt([&] {
        model_.machine_.shell.createShortcut(linkFolder, name, model_.targetOf(*target),
                                             shortcut[2].toText());
      });
    }
  }

  void associateExtensions() {
    // The list is built from all records but only the first extensionCount rows are applied, so an
    // extension found only beyond that count is listed without effect.
    const std::vector<Record> all = records(model_.packageFile("setup.es"), 11);
    const std::vector<Record> rows(
        all.begin(),
        all.begin() + std::min<std::size_t>(all.size(), model_.settings_.extensionCount));
    // The list box holds each extension once, sorted without regard to case.
    std::vector<std::string> list;
    for (const Record& record : all)
      if (std::find(list.begin(), list.end(), record[1].toText()) == list.end())
        list.push_back(record[1].toText());
    std::stable_sort(list.begin(), list.end(), [](const std::string& a, const std::string& b) {
      return lowerAnsi(a) < lowerAnsi(b);
    });
    for (const std::string& extension : list) {
      const auto& declined = choices_.declined;
      if (std::find(declined.begin(), declined.end(), extension) != declined.end()) continue;
      // Rows that share an extension are applied in package order, so a later one overwrites the
      // values they have in common.
      for (const Record& row : rows)
        if (row[1].toText() == extension) associate(row);
    }
  }

  void associate(const Record& row) {
    const FileRecord* file = model_.fileRecord(row[0]);
    if (file == nullptr || !accepted(file->kind)) return;
    const std::string target = model_.targetOf(*file);
    if (failed_.count(lowerAnsi(target)) != 0) return;
    const std::string& extension = row[1].toText();
    const std::string type = extension.substr(1) + "fileA";
    constexpr RegKey root = regroot::ClassesRoot;

    if (const std::string previous = defaultText(registry_, root, extension); !previous.empty())
      append(extension + "/" + previous);
    createKey(registry_, root, extension);
    setText(registry_, root, extension, "", type);
    createKey(registry_, root, type + "\\DefaultIcon");
    setText(registry_, root, type + "\\DefaultIcon", "", target + "," + row[3].toText());
    if (row[4].toText() == "6") setText(registry_, root, type, "AlwaysShowExt", "");
    for (const std::size_t verb : {5u, 7u, 9u}) {
      if (row[verb].toText().empty()) continue;
      const std::string command = type + "\\Shell\\" + row[verb].toText() + "\\command";
      createKey(registry_, root, command);
      setText(registry_, root, type, "", row[2].toText());
      if (verb == 5) setText(registry_, root, type + "\\Shell", "", row[5].toText());
      setText(registry_, root, command, "", "\"" + target + "\" " + row[verb + 1].toText());
    }
  }

  void installUninstaller() {
    const std::string uninstaller = kWindowsDir + "Zapura.exe";
    // This stage appends no record, so the uninstaller's copy and its registry keys are not undone
    // by the replay.
    attempt([&] { files_.copyFile(model_.packageDir_ + "Un.e", uninstaller); });
    constexpr RegKey root = regroot::ClassesRoot;
    createKey(registry_, root, ".VLQUninstall");
    setText(registry_, root, ".VLQUninstall", "", "VLQUninstall");
    createKey(registry_, root, "VLQUninstall\\DefaultIcon");
    setText(registry_, root, "VLQUninstall\\DefaultIcon", "", uninstaller + ",0");
    // This creates the Shell and Disinstalla keys on the way, so it has to precede the texts
    // written into them.
    createKey(registry_, root, "VLQUninstall\\Shell\\Disinstalla\\command");
    setText(registry_, root, "VLQUninstall", "", "Informazioni Sull'Installazione");
    setText(registry_, root, "VLQUninstall\\Shell", "", "Disinstalla");
    setText(registry_, root, "VLQUninstall\\Shell\\Disinstalla\\command", "", uninstaller + " %1");
  }

  void addRegistryValues() {
    // The first field of an entry is a position in this table, 0 for ClassesRoot up to 4 for
    // CurrentConfig, so the order must stay.
    static constexpr RegKey roots[] = {regroot::ClassesRoot, regroot::CurrentUser,
                                       regroot::LocalMachine, regroot::Users,
                                       regroot::CurrentConfig};
    for (const Record& entry : records(model_.packageFile("setup.r"), 5)) {
      const RegKey root = roots[entry[0].toInt32()];
      const std::string& key = entry[1].toText();
      // The key is made before the value is looked at, so an entry of a numeric type whose data is
      // not a number still leaves its key behind.
      createKey(registry_, root, key);
      const int type = entry[4].toInt32();
      if (type == 0) {
        setText(registry_, root, key, entry[2].toText(), entry[3].toText());
      } else if (const auto number = entry[3].numericValue()) {
        // A little-endian 32-bit integer, of which REG_BINARY keeps the three low bytes.
        const auto value = static_cast<uint32_t>(static_cast<int32_t>(std::llround(*number)));
        std::vector<uint8_t> bytes;
        for (int i = 0; i < (type == 1 ? 4 : 3); ++i)
          bytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
        setValue(registry_, root, key, entry[2].toText(),
                 type == 1 ? regtype::Dword : regtype::Binary, bytes);
      }
    }
  }

  void registerUninstall() {
    const ModelSettings& s = model_.settings_;
    const std::string shortcut = "UnInstall " + s.programName;
    append("f" + kProgramsPath + (group_.empty() ? "" : "\\" + group_) + "\\" + shortcut + ".lnk");
    attempt([&] { model_.machine_.shell.createShortcut(group_, shortcut, model_.logPath(), ""); });
    const std::string key = kUninstallList + s.programName;
    constexpr RegKey root = regroot::LocalMachine;
    append(key + "\\");
    createKey(registry_, root, key);
    setText(registry_, root, key, "UninstallString",
            kWindowsDir + "Zapura.exe " + model_.logPath());
    setText(registry_, root, key, "DisplayName", s.programName + " " + s.programVersion);
    setText(registry_, root, key, "DisplayVersion", s.programVersion);
    setText(registry_, root, key, "DisplayIcon",
            firstProgram_.empty() ? kWindowsDir + "Zapura.exe" : firstProgram_);
    setText(registry_, root, key, "InstallLocation", model_.programFolder());
    // The KiB of the files copied, rounded up, and neither a Modify nor a Repair button.
    for (const auto& [name, number] :
         {std::pair<const char*, uint64_t>{"EstimatedSize", (copiedBytes_ + 1023) / 1024},
          {"NoModify", 1},
          {"NoRepair", 1}}) {
      std::vector<uint8_t> bytes;
      for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<uint8_t>(number >> (8 * i)));
      setValue(registry_, root, key, name, regtype::Dword, bytes);
    }
    setText(registry_, root, key, "QuietUninstallString",
            kWindowsDir + "Zapura.exe /S " + model_.logPath());
  }

  InstallModel& model_;
  const InstallChoices& choices_;
  FileSystem& files_;
  Registry& registry_;
  std::string group_;
  std::vector<double> accepted_;
  int overwriteMode_ = 0;
  std::string answers_;
  std::unique_ptr<TextFileWriter> log_;
  std::set<std::string> failed_;  // the targets whose copies failed, as compared
  uint64_t copiedBytes_ = 0;
  std::string firstProgram_;  // the first .exe a shortcut starts
};

InstallModel::InstallModel(Platform& machine, PackageFileMap package, std::string packageDir)
    : machine_(machine), package_(std::move(package)), packageDir_(std::move(packageDir)) {
  const std::vector<Record> settings = records(packageFile("setup.in1"), 16);
  // Only the first record counts, and the model cannot work without it.
  if (settings.empty()) throw Error("the package has no settings");
  const Record& f = settings.front();
  // The values are matched by position to the members of ModelSettings, so a member added or moved
  // there needs the same change here. Fields 5 and 10 to 12 are not read.
  settings_ = {f[1].toText(),   f[2].toText(),         f[3].toText(),        f[4].toText(),
               f[6].toInt16(),  f[7].toInt16(),        f[8].toInt16(),       f[9].toInt16(),
               f[13].toInt16(), f[15].equalsNumber(1), f[0].equalsNumber(1), f[14].equalsNumber(1)};
  for (const Record& r : records(packageFile("Setup.f"), 4))
    fileList_.push_back({r[0], r[1].toText(), r[2].toText(), r[3]});
}

std::string InstallModel::programFolder() const {
  // The run's level scan counts back from the end of this path, so the folder name and one closing
  // backslash must stay its last parts.
  return "c:\\Programmi\\" + settings_.folderName + "\\";
}

std::string InstallModel::logPath() const {
  return programFolder() + "UnInstall.VLQUninstall";
}

std::string InstallModel::install(const InstallChoices& choices) {
  // A fresh Run for each call keeps an "overwrite all" or a trimmed group name from reaching the
  // next one.
  return Run(*this, choices).run();
}

void InstallModel::uninstall() {
  FileSystem& files = machine_.fileSystem;
  Registry& registry = machine_.registry;
  std::vector<std::string> folders;
  for (const std::string& line : log_) {
    const std::string rest = line.empty() ? "" : line.substr(1);
    if (line.rfind('f', 0) == 0) {
      attempt([&] { files.deleteFile(rest); });
    } else if (line.rfind('d', 0) == 0) {
      folders.push_back(rest);
    } else if (line.rfind('.', 0) == 0) {
      // The extension's earlier type, after the last "/" that is not the line's final character.
      const std::size_t slash =
          line.size() < 2 ? std::string::npos : line.rfind('/', line.size() - 2);
      if (slash == std::string::npos) throw Error("the model has no malformed records: " + line);
      setText(registry, regroot::ClassesRoot, line.substr(0, slash), "", line.substr(slash + 1));
    } else {
      registry.deleteKey(regroot::LocalMachine, line);
    }
  }
  attempt([&] { files.deleteFile(logPath()); });
  // The log leaves the list of logs; the list's key stays, shared by every install.
  {
    RegKeyHandle key(registry);
    if (registry.openKey(regroot::LocalMachine, kKnownLogsKey, 0, regaccess::AllButDelete,
                         key.out()) == 0)
      registry.deleteValue(key.get(), lowerAnsi(logPath()));
  }
  for (auto folder = folders.rbegin(); folder != folders.rend(); ++folder)
    attempt([&] { files.removeFolder(*folder); });
  log_.clear();  // the log is gone: a later install carries nothing of it
}

const std::string& InstallModel::packageFile(const std::string& name) const {
  // Static, so that the returned reference stays valid when no name matches.
  static const std::string none;
  // Names match without regard to case, and if two differ only in case, the first in map order is
  // used.
  for (const auto& [file, bytes] : package_)
    if (lowerAnsi(file) == lowerAnsi(name)) return bytes;
  return none;
}

std::string InstallModel::targetOf(const FileRecord& record) const {
  return destinationOf(record.destination, programFolder()).folder + record.name;
}

const InstallModel::FileRecord* InstallModel::fileRecord(const PackageField& number) const {
  const auto value = number.numericValue();
  // The check on value keeps a number field that is not numeric from matching a record whose own
  // number is not numeric either. With duplicate numbers the first record wins.
  for (const FileRecord& record : fileList_)
    if (value && record.number.numericValue() == value) return &record;
  return nullptr;
}

}  // namespace vlq::test
