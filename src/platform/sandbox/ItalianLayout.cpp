#include "platform/sandbox/ItalianLayout.h"

#include <utility>
#include <vector>

#include "platform/Errors.h"
#include "platform/WinError.h"

namespace vlq::sandbox {

namespace {

// Creates a folder and the missing folders along its path.
void createFolderIfMissing(FileSystem& fs, const std::string& path) {
  for (std::size_t end = path.find('\\', 3);; end = path.find('\\', end + 1)) {
    try {
      fs.createFolder(path.substr(0, end));
    } catch (const PlatformError& error) {
      if (error.code() != winerr::AlreadyExists) throw;
    }
    if (end == std::string::npos) return;
  }
}

}  // namespace

void layOutItalianWindows(Platform& platform, const std::string& windowsFolder,
                          const std::string& systemFolder) {
  const std::string startMenu = windowsFolder + "\\Menu Avvio";
  const std::string programs = startMenu + "\\Programmi";
  const std::vector<std::pair<const char*, std::string>> shellFolders = {
      {"Programs", programs},
      {"Start Menu", startMenu},
      {"Desktop", windowsFolder + "\\Desktop"},
      {"Favorites", windowsFolder + "\\Preferiti"},
      {"Startup", programs + "\\Esecuzione automatica"},
      {"SendTo", windowsFolder + "\\SendTo"},
      {"Fonts", windowsFolder + "\\FONTS"},
  };

  FileSystem& fs = platform.fileSystem;
  for (const std::string& folder : {windowsFolder, systemFolder}) createFolderIfMissing(fs, folder);
  createFolderIfMissing(fs, startMenu);
  createFolderIfMissing(fs, programs);
  for (const auto& [name, folder] : shellFolders) createFolderIfMissing(fs, folder);
  createFolderIfMissing(fs, "C:\\Programmi");

  Registry& registry = platform.registry;
  RegKeyHandle classes(registry);
  registry.createKey(regroot::LocalMachine, "SOFTWARE\\Classes", 0, "", 0, regaccess::AllButDelete,
                     classes.out(), nullptr);
  RegKeyHandle key(registry);
  if (const uint32_t result = registry.createKey(regroot::CurrentUser, kShellFoldersKey, 0, "", 0,
                                                 regaccess::AllButDelete, key.out(), nullptr))
    throw PlatformError(result, "cannot create the Shell Folders key");
  for (const auto& [name, folder] : shellFolders) {
    if (const uint32_t result =
            registry.setValue(key.get(), name, 0, regtype::Sz, textData(folder)))
      throw PlatformError(result, std::string("cannot write the Shell Folders value ") + name);
  }
}

}  // namespace vlq::sandbox
