#pragma once
// The rules by which Windows names files and folders, kept once for every caller: the emulated
// file system, the package check and the description reader. Pure code on code-page text.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace vlq {

// The longest path that the ANSI file functions take (MAX_PATH less its terminating NUL), and the
// longest folder that CreateDirectoryA makes: room is left for an 8.3 name in it.
constexpr std::size_t kMaxPathLength = 259;
constexpr std::size_t kMaxFolderLength = 259 - 12;
// The longest name of one file or folder.
constexpr std::size_t kMaxNameLength = 255;

// Whether a code-page character may stand in a file name: not one of \/:*?"<>|, no control
// character (0 to 31).
bool isValidNameCharacter(char c);

// The device that a name stands for ("CON", "PRN", "AUX", "NUL", "COM1" to "COM9", "LPT1" to
// "LPT9", in upper case), in any case and with any extension ("aux.txt"), or an empty text.
std::string deviceName(std::string_view name);

// What keeps Windows from naming a file or a folder so: empty, longer than kMaxNameLength, a
// character that names cannot hold (isValidNameCharacter), a trailing dot or blank, a device name;
// nullopt for a good name.
std::optional<std::string> windowsNameProblem(std::string_view name);

// What keeps a sub-path (levels below a destination folder, separated by backslashes) from
// staying inside the folder it is joined to: a drive, a ".." level, a path from a root;
// nullopt for one that stays inside.
std::optional<std::string> subPathProblem(std::string_view subPath);

}  // namespace vlq
