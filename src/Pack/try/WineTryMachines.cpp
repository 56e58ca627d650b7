#include "Pack/try/WineTryMachines.h"

#include <algorithm>

#include "Pack/HostFile.h"
#include "platform/Ansi.h"
#include "platform/Errors.h"
#include "platform/sandbox/HostProgram.h"
#include "platform/sandbox/MachineSettings.h"
#include "platform/sandbox/RegFile.h"
#include "platform/sandbox/RegistryTree.h"
#include "platform/sandbox/SandboxMachine.h"
#include "platform/sandbox/Utf16.h"

namespace vlq::pack {

namespace {

namespace fs = std::filesystem;
using sandbox::RegistryTree;

// The wineserver of a round stays this long after its last program, so that the next run of the
// round finds it started; the round's end ends it.
constexpr const char* kServerLinger = "VLQ_WINESERVER_LINGER=30";

// What Wine writes into the registry by itself at each start of its programs, whatever they do:
// the keys left out of the reading, by rule.
struct OwnKeys {
  const char* rule;
  RegKey root;
  std::vector<std::u16string_view> keys;
};

const std::vector<OwnKeys>& wineOwnKeys() {
  static const std::vector<OwnKeys> keys = {
      {"the display devices that Wine's display driver registers at each start",
       regroot::LocalMachine,
       {u"Hardware\\DEVICEMAP\\VIDEO", u"System\\CurrentControlSet\\Control\\Video",
        u"System\\CurrentControlSet\\Control\\DeviceClasses",
        u"System\\CurrentControlSet\\Control\\Class\\{4D36E968-E325-11CE-BFC1-08002BE10318}",
        u"System\\CurrentControlSet\\Control\\Class\\{4D36E96E-E325-11CE-BFC1-08002BE10318}",
        u"System\\CurrentControlSet\\Hardware Profiles\\Current\\System\\CurrentControlSet"
        u"\\Control\\Video"}},
      {"the count of starts of Wine's service manager",
       regroot::LocalMachine,
       {u"System\\CurrentControlSet\\Control\\ServiceCurrent"}},
      {"the system parameters that Wine keeps while it runs",
       regroot::CurrentUser,
       {u"Software\\Wine\\Temporary System Parameters"}},
  };
  return keys;
}

// A host path as Wine's programs reach it, through drive Z: (the host's root).
std::string throughDriveZ(const fs::path& path) {
  std::string text = "Z:" + fs::absolute(path).lexically_normal().string();
  for (char& c : text)
    if (c == '/') c = '\\';
  return text;
}

// A Wine program run on the prefix through wine-exec, its output appended to log.
int runWine(const fs::path& wineExec, const fs::path& prefix, const fs::path& log,
            const std::vector<std::string>& arguments, std::vector<std::string> variables) {
  variables.push_back("VLQ_WINEPREFIX=" + fs::absolute(prefix).string());
  return sandbox::runHostProgram(wineExec, arguments, variables, log);
}

class WineTryMachine : public TryMachine {
 public:
  WineTryMachine(fs::path folder, fs::path wineExec, std::string setupPath)
      : folder_(std::move(folder)),
        wineExec_(std::move(wineExec)),
        setupPath_(std::move(setupPath)) {}
  ~WineTryMachine() override { endServer(); }
  WineTryMachine(const WineTryMachine&) = delete;
  WineTryMachine& operator=(const WineTryMachine&) = delete;

  int runSetup(const std::vector<std::string>& arguments, const fs::path& script,
               const fs::path& transcript, const fs::path& screenshots) override {
    std::vector<std::string> line{setupPath_};
    line.insert(line.end(), arguments.begin(), arguments.end());
    return run(line, script, transcript,
               "VLQ_SCREENSHOTS=" + (screenshots.empty() ? "" : throughDriveZ(screenshots)));
  }

  // The command's arguments go to Wine one word a blank, and Wine joins them into the command
  // line again with one blank each: the line as the entry gives it, but for runs of blanks.
  int runUninstall(const sandbox::CommandLine& command, const fs::path& script,
                   const fs::path& transcript) override {
    std::vector<std::string> arguments{ansiToUtf8(command.program)};
    const std::string rest = ansiToUtf8(command.arguments);
    for (std::size_t at = 0; at < rest.size();) {
      const std::size_t end = std::min(rest.find(' ', at), rest.size());
      if (end > at) arguments.push_back(rest.substr(at, end - at));
      at = end + 1;
    }
    return run(arguments, script, transcript, "VLQ_SCREENSHOTS=");
  }

  std::unique_ptr<sandbox::SandboxMachine> read() override {
    RegistryTree tree;
    for (const char* root : {"HKEY_LOCAL_MACHINE", "HKEY_CURRENT_USER"}) {
      const fs::path file = folder_ / (std::string(root) + ".reg");
      fs::remove(file);
      const int status = runWine(wineExec_, prefix(), log(),
                                 {"regedit", "/E", throughDriveZ(file), root}, {kServerLinger});
      if (status != 0 || !fs::is_regular_file(file))
        throw Error("Wine's regedit could not export " + std::string(root) + " (exit code " +
                    std::to_string(status) + ", see " + log().string() + ")");
      sandbox::RegFile::read(readHostFile(file), tree, file.string());
    }
    for (const OwnKeys& own : wineOwnKeys())
      for (const std::u16string_view path : own.keys) {
        const auto key = RegistryTree::find(tree.predefined(own.root), path);
        if (key && key->parent()) key->parent()->removeSubKey(*key);
      }

    sandbox::MachineSettings settings = sandbox::MachineSettings::italian();
    settings.drives = {{'C', fs::absolute(prefix() / "drive_c")}};
    const auto windows = RegistryTree::find(tree.predefined(regroot::LocalMachine),
                                            u"Software\\Microsoft\\Windows NT\\CurrentVersion");
    const sandbox::RegistryValue* root = windows ? windows->value(u"SystemRoot") : nullptr;
    if (!root) throw Error("the Wine prefix's registry names no SystemRoot");
    std::u16string systemRoot =
        sandbox::littleEndianToUtf16(std::string(root->data.begin(), root->data.end()));
    systemRoot.resize(std::min(systemRoot.find(u'\0'), systemRoot.size()));
    settings.windowsFolder = sandbox::utf16ToAnsi(systemRoot);
    settings.systemFolder = settings.windowsFolder + "\\system32";

    const fs::path view = folder_ / "machine";
    fs::create_directories(view);
    settings.write(view / sandbox::SandboxMachine::kSettingsFile);
    writeHostFile(view / sandbox::SandboxMachine::kRegistryFile, sandbox::RegFile::write(tree));
    return sandbox::SandboxMachine::open(view, "");
  }

  bool takesScreenshots() const override { return true; }

  // The single file's folders (vlq-setup-*) in the users' temporary folders.
  std::vector<std::string> unpackingLeft() const override {
    std::vector<std::string> left;
    const fs::path users = prefix() / "drive_c" / "users";
    if (!fs::is_directory(users)) return left;
    for (auto it = fs::recursive_directory_iterator(users);
         it != fs::recursive_directory_iterator(); ++it) {
      if (it->is_symlink()) it.disable_recursion_pending();
      if (it->path().filename().string().starts_with("vlq-setup-"))
        left.push_back(it->path().lexically_relative(prefix()).string());
      if (it.depth() >= 4) it.disable_recursion_pending();
    }
    return left;
  }

  // The prefix, its readings and the exports they are made of: hundreds of megabytes a round.
  void dropMachine() override {
    endServer();
    for (const char* part :
         {"prefix", "machine", "HKEY_LOCAL_MACHINE.reg", "HKEY_CURRENT_USER.reg"})
      fs::remove_all(folder_ / part);
  }

 private:
  // The round's wineserver and what it still runs: only this prefix's.
  void endServer() {
    try {
      sandbox::runHostProgram("wineserver", {"-k"}, {"WINEPREFIX=" + prefix().string()}, log());
    } catch (const Error&) {
    }
  }

  fs::path prefix() const { return folder_ / "prefix"; }
  fs::path log() const { return folder_ / "wine.log"; }

  // A program of this system run by a script: only the screenshots that the run asks for.
  int run(const std::vector<std::string>& arguments, const fs::path& script,
          const fs::path& transcript, const std::string& screenshots) {
    return runWine(
        wineExec_, prefix(), log(), arguments,
        {kServerLinger, "VLQ_SCRIPT=" + (script.empty() ? "" : throughDriveZ(script)),
         "VLQ_TRANSCRIPT=" + throughDriveZ(transcript), screenshots, "VLQ_SCREENSHOT_EVERY_STEP="});
  }

  fs::path folder_, wineExec_;
  std::string setupPath_;
};

}  // namespace

std::unique_ptr<TryMachine> WineTryMachines::make(const fs::path& folder, const fs::path& package) {
  if (template_.empty()) {
    // A prefix of its own, laid out by wine-exec's first run in it; its server ends with that
    // run, so that the copies are taken of a prefix at rest.
    const fs::path prefix = folder.parent_path() / "wine-prefix";
    fs::remove_all(prefix);
    fs::create_directories(folder.parent_path());
    const fs::path log = folder.parent_path() / "wine-prefix.log";
    const int status =
        runWine(wineExec_, prefix, log, {"cmd", "/c", "exit"}, {"VLQ_WINESERVER_LINGER=0"});
    sandbox::runHostProgram("wineserver", {"-w"}, {"WINEPREFIX=" + prefix.string()}, log);
    if (status != 0)
      throw Error(wineExec_.string() + " could not lay out a Wine prefix (exit code " +
                  std::to_string(status) + ", see " + log.string() + ")");
    template_ = prefix;
  }
  fs::remove_all(folder);
  fs::create_directories(folder);
  // cp keeps what Wine keeps beside the files' bytes (their DOS attributes).
  if (sandbox::runHostProgram(
          "cp", {"-a", "--reflink=auto", template_.string(), (folder / "prefix").string()}, {},
          folder / "wine.log") != 0)
    throw Error("cannot copy the Wine prefix " + template_.string());
  const fs::path copy = folder / "prefix" / "drive_c" / "Temp" / package.filename();
  fs::create_directories(copy);
  const std::string started = singleFile_.empty() ? "setup.exe" : singleFile_.filename().string();
  fs::copy(singleFile_.empty() ? package : singleFile_, singleFile_.empty() ? copy : copy / started,
           fs::copy_options::recursive);
  return std::make_unique<WineTryMachine>(
      folder, wineExec_, "C:\\Temp\\" + package.filename().string() + "\\" + started);
}

void WineTryMachines::dropShared() {
  if (!template_.empty()) fs::remove_all(template_);
  template_.clear();
}

std::vector<std::string> WineTryMachines::leftOut() const {
  std::vector<std::string> lines;
  for (const OwnKeys& own : wineOwnKeys()) {
    std::string line = std::string("written by Wine itself, ") + own.rule + ":";
    for (const std::u16string_view path : own.keys)
      line += " " +
              sandbox::utf16ToUtf8(RegistryTree::predefinedPath(own.root) + u"\\" +
                                   std::u16string(path)) +
              ",";
    lines.push_back(line.substr(0, line.size() - 1));
  }
  return lines;
}

}  // namespace vlq::pack
