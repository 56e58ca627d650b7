#pragma once
// The package's extension list setup.es: records of eleven fields, every field kept as text.

#include <array>
#include <string>
#include <vector>

#include "Package/PackageFormat.h"
#include "Package/RecordListener.h"

namespace vlq {

using ExtensionRow = std::array<std::string, extcol::Count>;

// The records of setup.es (the file's bytes) to the end of the file, every field as text; a record
// cut short by the end of the file keeps the fields it has, the others empty. A listener hears of
// each whole record and of the one cut short.
std::vector<ExtensionRow> readExtensionRecords(std::string bytes,
                                               RecordListener* listener = nullptr);

}  // namespace vlq
