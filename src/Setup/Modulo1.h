#pragma once
// Modulo1: the installer's small registry and folder operations. Plain functions without state;
// they report failure by an empty result, a result code or by doing nothing, never by a message.
// The registry's result codes are handed back, for a caller that tells what it could not make.

#include <cstdint>
#include <string>

#include "Package/TextOrNumber.h"
#include "common/UninstallLog.h"
#include "platform/FileSystem.h"
#include "platform/Registry.h"
#include "platform/SharedNames.h"

namespace vlq {

// The REG_SZ value name of HKEY_CURRENT_USER\<Shell Folders>, as stored (no backslash added);
// empty for a missing key or value, a value of another type, or a failed read.
std::string ShellFolderPath(Registry& registry, const std::string& name);

// The REG_SZ default value of HKEY_CLASSES_ROOT\subKey; empty in the same cases.
std::string ClassDefaultValue(Registry& registry, const std::string& subKey);

// Creates root\subKey with the keys missing along the path (or opens it) and closes it again.
// Returns the creation's result code.
uint32_t CreateRegistryKey(Registry& registry, const std::string& subKey, RegKey root);

// Writes one value into the existing key root\subKey (an empty valueName is the default value).
// Nothing happens when the key cannot be opened. Returns the open's result code when it failed,
// else the write's (WriteRegistryValue). A value that type 3 or 4 cannot convert throws
// ConversionError.
uint32_t SetRegistryValue(Registry& registry, RegKey root, const std::string& subKey,
                          const std::string& valueName, const TextOrNumber& value, uint32_t type);

// Writes value under valueName into the open key: type 1 as text with one NUL (a number as its
// decimal text), type 4 as a 32-bit integer of 4 bytes, type 3 as the 3 low bytes of one, least
// significant first. Returns the value write's result code, or 0 for any other type, which writes
// nothing. Throws ConversionError when type 3 or 4 cannot convert the value.
uint32_t WriteRegistryValue(Registry& registry, RegKey key, const std::string& valueName,
                            uint32_t type, const TextOrNumber& value);

// What MakeDirLogged did with a folder.
enum class FolderMade {
  Made,    // it made the folder
  There,   // something was there already, or the path could not be looked at: not the install's
  Failed,  // nothing was there and the folder could not be made (or its record not written)
};

// Creates the one folder path (its parent must exist) when nothing is there, appending its
// FolderRecord to the log just before, so that a folder the install makes is never without its
// record. Something already there (a folder, a file), or a path that cannot be looked at, gets
// neither. A creation that fails leaves its record, which the uninstaller passes over. Every
// failure but the log's own (a FatalFailure) is swallowed.
FolderMade MakeDirLogged(FileSystem& fileSystem, UninstallLog& log, const std::string& path);

}  // namespace vlq
