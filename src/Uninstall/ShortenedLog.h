#pragma once
// The log of what an uninstall left, written in the place of the log it replayed, so that a run
// once the cause is gone finishes the work: in the log's order, each file record whose file is
// still there, the folder record of each recorded folder that stayed (once each), and the key
// records of the program's entry. Records that the log may not carry out are left out, and so is
// what was carried out. The new log is written whole beside the old one (under the name of a
// replacing copy), then takes its place in one step, so that a kill leaves one of the two whole.

#include <set>
#include <string>

#include "Uninstall/LogTrust.h"
#include "Uninstall/RecordedFolders.h"
#include "platform/Platform.h"

namespace vlq {

// What a file record's path names now.
enum class RecordedFile { Gone, Folder, There };
// A path that cannot be looked at may name a file that is there.
RecordedFile recordedFile(FileSystem& files, const std::string& path);

// Throws PlatformError when the new log cannot be written or put in place; the old one then
// stays as it was.
void writeShortenedLog(Platform& platform, const std::string& logPath, const LogTrust& trust,
                       RecordedFolders& folders, const std::set<std::string>& entryKeys);

}  // namespace vlq
