#pragma once
// The codes of the package's lists and the names a package author knows them by: the destination
// codes of Setup.f, the location codes of Setup.l, and the root and type codes of setup.r (a code
// is its index in the table). The stages read their codes through these tables, the destination
// rule of FileList places exactly the destination codes listed here, the package builder writes
// the codes from the names and the package check names them in its messages.

#include <cstdint>
#include <string>

#include "platform/Registry.h"

namespace vlq {

// The folder a destination code names, before its sub-path.
enum class DestinationBase {
  ProgramFolder,
  SystemFolder,
  WindowsFolder,
  FontsFolder,
  ProgramDrive
};

struct DestinationCode {
  const char* name;
  const char* code;  // the first two characters of FileDestination
  DestinationBase base;
  bool logged;  // whether a new file there is named by the uninstall log (a sub-path's always is)
};

inline constexpr DestinationCode kDestinationCodes[] = {
    {"program", "p\\", DestinationBase::ProgramFolder, true},
    {"system", "s\\", DestinationBase::SystemFolder, false},
    {"windows", "w\\", DestinationBase::WindowsFolder, false},
    {"fonts", "f\\", DestinationBase::FontsFolder, false},
    {"root", "r\\", DestinationBase::ProgramDrive, true}};

// The shortcut locations besides the group (the empty code): each a special folder of the shell.
struct ShortcutLocation {
  const char* name;
  const char* code;         // the ShortcutLocation of Setup.l
  const char* shellFolder;  // its name in the shell-folder table
};

inline constexpr ShortcutLocation kShortcutLocations[] = {{"start menu", "a", "Start Menu"},
                                                          {"desktop", "d", "Desktop"},
                                                          {"favourites", "p", "favorites"},
                                                          {"startup", "e", "Startup"},
                                                          {"send-to", "s", "SendTo"}};

struct RegistryRootCode {
  const char* name;
  RegKey root;
};

inline constexpr RegistryRootCode kRegistryRootCodes[] = {
    {"HKEY_CLASSES_ROOT", regroot::ClassesRoot},
    {"HKEY_CURRENT_USER", regroot::CurrentUser},
    {"HKEY_LOCAL_MACHINE", regroot::LocalMachine},
    {"HKEY_USERS", regroot::Users},
    {"HKEY_CURRENT_CONFIG", regroot::CurrentConfig}};

struct RegistryTypeCode {
  const char* name;
  uint32_t type;
};

inline constexpr RegistryTypeCode kRegistryTypeCodes[] = {
    {"text", regtype::Sz}, {"number", regtype::Dword}, {"binary", regtype::Binary}};

// The codes of a table for a message, as "p\, s\, w\, f\, r\" for the destination codes.
template <typename Table>
std::string codeListText(const Table& table) {
  std::string text;
  for (const auto& entry : table) text += (text.empty() ? "" : ", ") + std::string(entry.code);
  return text;
}

}  // namespace vlq
