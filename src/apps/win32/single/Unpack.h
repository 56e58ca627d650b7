#pragma once
// The single file's payload inflated (zlib) into the unpacking folder, read from the file in
// chunks; the share done goes to the progress window.

#include "apps/win32/single/OwnFile.h"
#include "apps/win32/single/ProgressWindow.h"

namespace vlq::single {

// False when a file cannot be written, or the payload names one outside the folder (folder: with
// a final backslash).
bool unpack(OwnFile& own, const Text& folder, ProgressWindow& progress);

}  // namespace vlq::single
