#pragma once
// The single file's own bytes: its trailer found where the PE headers say its bytes end (before a
// signature's certificate table), and the payload and name checked against the trailer's SHA-256
// digest with the system's hashing API, read in chunks.

#include "Package/SingleFileLayout.h"
#include "apps/win32/single/Handle.h"

namespace vlq::single {

struct OwnFile {
  Handle file;  // open for reading, others may only read it meanwhile
  singlefile::Trailer trailer;
  Text programName;
};

enum class OwnFileState { Sound, Damaged, Unreadable };

// Opens path and checks it; own.programName is set wherever the trailer could be read.
OwnFileState openOwnFile(const wchar_t* path, OwnFile& own);

// Reads count bytes at offset; false when the file has fewer.
bool readAt(HANDLE file, unsigned long long offset, void* bytes, DWORD count);

}  // namespace vlq::single
