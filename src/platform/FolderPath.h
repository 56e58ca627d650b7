#pragma once
// The rules by which the programs turn folder paths into the folders to make or name. Folders are
// handled as paths ending in a backslash; each rule is kept here once, for every caller.

#include <string>
#include <vector>

namespace vlq {

// The path with a backslash at its end, appended only when it is missing (C:\ stays C:\).
std::string withBackslash(const std::string& path);

// Every level of a path from the drive root down, each up to and including one of its
// backslashes, outermost first: C:\A\B\ gives C:\, C:\A\, C:\A\B\.
std::vector<std::string> folderChain(const std::string& path);

// The levels of a program folder made of a parent folder, the default folder name and a
// backslash: for each position from n - m to n (n the length of the program folder, m that of the
// name, counting from 1) that holds a backslash, the path up to it. So the parent is not among
// them, and each backslash inside the name gives a level: C:\Programmi\ + Studio\Editor gives
// C:\Programmi\Studio\ and C:\Programmi\Studio\Editor\.
std::vector<std::string> programFolderLevels(const std::string& programFolder,
                                             const std::string& defaultFolderName);

// The full path of a folder as Windows resolves it from the current folder: forward slashes read as
// backslashes, a path without a drive or without a root taken from the current folder ("c:.."
// on the current folder's drive climbs from it, on another drive from that drive's root), "." and
// ".." resolved without climbing above the root, no backslash at the end but after a drive's root
// (C:\). current is a full path of the same form.
std::string fullFolderPath(const std::string& path, const std::string& current);

}  // namespace vlq
