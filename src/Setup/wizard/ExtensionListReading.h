#pragma once
// The reading of setup.es at start-up, when the package has extensions: ExtensionTable gets the
// first ExtensionCount records, every field as text; the sorted list box gets each distinct
// extension once (compared exactly, so .XYZ and .xyz are two entries), also of the records beyond
// the count; ExtensionSelected gets one set flag per list entry.

#include <string>
#include <vector>

#include "Setup/SetupState.h"
#include "forms/Controls.h"
#include "platform/FileSystem.h"

namespace vlq {

// Does nothing when ExtensionCount is 0 or less. A file that cannot be read gives empty rows and
// an empty list; a record cut short by the end of the file keeps the fields it has.
void readExtensionList(FileSystem& fileSystem, SetupState& state, forms::ListBox& list);

}  // namespace vlq
