#pragma once
// The package's codes by the names a description gives them, from the installer's own tables.

#include <string>

namespace vlq::pack {

// The destination code of a destination name ("program", "system", "windows", "fonts", "root"),
// or nullptr for no such name.
const char* destinationCode(const std::string& name);

// The location code of a shortcut location ("group" and the special folders), or nullptr.
const char* locationCode(const std::string& name);

// The root code of a root key's name (HKEY_CLASSES_ROOT ...), or -1.
int rootCode(const std::string& name);

// The type code of a value type's name ("text", "number", "binary"), or -1.
int typeCode(const std::string& name);

}  // namespace vlq::pack
