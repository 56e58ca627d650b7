#pragma once
// What a new machine holds, as an Italian Windows has it: the folders of C: (the Windows and
// system folders, the fonts, the start menu with its programs and automatic start, the desktop,
// the favourites, SendTo, C:\Programmi), the current user's Shell Folders values that name
// them, the folder for programs (ProgramFilesDir) and the file type of text documents (.txt).

#include <string>

#include "platform/Platform.h"

namespace vlq::sandbox {

// Creates the folders that are missing and writes the Shell Folders values. Throws vlq::Error.
void layOutItalianWindows(Platform& platform, const std::string& windowsFolder,
                          const std::string& systemFolder);

}  // namespace vlq::sandbox
