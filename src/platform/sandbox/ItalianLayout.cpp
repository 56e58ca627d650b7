#include "platform/sandbox/ItalianLayout.h"

#include "platform/SharedNames.h"

#include <utility>
#include <vector>

#include "platform/Errors.h"
#include "platform/WinError.h"

namespace vlq::sandbox {

namespace {

// Creates a folder and the missing folders along its path.
void createFolderIfMissing(FileSystem& fs, const std::string& path) {
  // The search starts at 3 to pass over the root's own backslash. For C:\WINDOWS\Menu Avvio it
  // creates C:\WINDOWS, then finds no further backslash and creates the whole path.
  for (std::size_t end = path.find('\\', 3);; end = path.find('\\', end + 1)) {
    try {
      fs.createFolder(path.substr(0, end));
    } catch (const PlatformError& error) {
      // A folder that is already there counts as success, which also lets paths with common
      // parents be created one after another.
      if (error.code() != winerr::AlreadyExists) throw;
    }
    // This test comes after the creation because the last round, with end at npos, still has the
    // full path to create.
    if (end == std::string::npos) return;
  }
}

}  // namespace

std::vector<std::pair<const char*, std::string>> italianShellFolders(
    const std::string& windowsFolder) {
  const std::string startMenu = windowsFolder + "\\Menu Avvio";
  const std::string programs = startMenu + "\\Programmi";
  return {
      {"Programs", programs},
      {"Start Menu", startMenu},
      {"Desktop", windowsFolder + "\\Desktop"},
      {"Favorites", windowsFolder + "\\Preferiti"},
      {"Startup", programs + "\\Esecuzione automatica"},
      {"SendTo", windowsFolder + "\\SendTo"},
      {"Fonts", windowsFolder + "\\FONTS"},
      {"Personal", "C:\\Documenti"},
  };
}

void layOutItalianWindows(Platform& platform, const std::string& windowsFolder,
                          const std::string& systemFolder) {
  const auto shellFolders = italianShellFolders(windowsFolder);

  FileSystem& fs = platform.fileSystem;
  for (const std::string& folder : {windowsFolder, systemFolder}) createFolderIfMissing(fs, folder);
  for (const auto& [name, folder] : shellFolders) createFolderIfMissing(fs, folder);
  createFolderIfMissing(fs, kProgramFilesFolder);

  // The values an Italian Windows holds that the programs read: the shell folders, the folder for
  // programs, and the file type of text documents.
  struct Value {
    RegKey root;
    std::string key, name, data;
  };
  std::vector<Value> values;
  for (const auto& [name, folder] : shellFolders)
    values.push_back({regroot::CurrentUser, kShellFoldersKey, name, folder});
  values.push_back({regroot::LocalMachine, "SOFTWARE\\Microsoft\\Windows\\CurrentVersion",
                    "ProgramFilesDir", kProgramFilesFolder});
  values.push_back({regroot::ClassesRoot, ".txt", "", "txtfile"});
  values.push_back({regroot::ClassesRoot, "txtfile", "", "Documento di testo"});
  values.push_back({regroot::ClassesRoot, "txtfile\\shell\\open\\command", "",
                    windowsFolder + "\\NOTEPAD.EXE %1"});

  Registry& registry = platform.registry;
  for (const Value& value : values) {
    RegKeyHandle key(registry);
    if (const uint32_t result = registry.createKey(value.root, value.key, 0, "", 0,
                                                   regaccess::AllButDelete, key.out(), nullptr))
      throw PlatformError(result, "cannot create the key " + value.key);
    if (const uint32_t result =
            registry.setValue(key.get(), value.name, 0, regtype::Sz, textData(value.data)))
      throw PlatformError(result, "cannot write the value " + value.name + " of " + value.key);
  }
}

}  // namespace vlq::sandbox
