#pragma once
// What a new machine holds, as an Italian Windows has it: the folders of C: (the Windows and
// system folders, the fonts, the start menu with its programs and automatic start, the desktop,
// the favourites, SendTo, C:\Programmi), the current user's Shell Folders values that name
// them, the folder for programs (ProgramFilesDir) and the file type of text documents (.txt).

#include <string>
#include <utility>
#include <vector>

#include "platform/Platform.h"

namespace vlq::sandbox {

// The folder for programs, ProgramFilesDir.
inline constexpr char kProgramFilesFolder[] = "C:\\Programmi";

// The shell folders by their names in the Shell Folders key ("Programs", "Desktop", ...), each
// with its path under a machine whose Windows folder is windowsFolder.
std::vector<std::pair<const char*, std::string>> italianShellFolders(
    const std::string& windowsFolder);

// Creates the folders that are missing and writes the Shell Folders values. Throws vlq::Error.
void layOutItalianWindows(Platform& platform, const std::string& windowsFolder,
                          const std::string& systemFolder);

}  // namespace vlq::sandbox
