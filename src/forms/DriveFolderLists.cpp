/*
 * Lets the user pick a drive and a folder, with the file system as the source of what exists. The
 * open methods check only that a drive letter is named and raise no event, while the set methods
 * also check against the file system, store the value, notify the host and raise Change. Both set
 * methods validate before they store, so a throw leaves the old choice standing.
 */
#include "forms/DriveFolderLists.h"

#include <algorithm>

#include "platform/Ansi.h"
#include "platform/Errors.h"
#include "platform/FolderPath.h"
#include "platform/WinError.h"

namespace vlq::forms {

namespace {

// The drive letter a drive or path text names, lower case; throws when it names none.
char driveLetterOf(const std::string& text) {
  // "c", "c:" and "c:\temp" pass; "cd" fails, as its second character is not a colon.
  if (text.empty() || !((text[0] >= 'a' && text[0] <= 'z') || (text[0] >= 'A' && text[0] <= 'Z')) ||
      (text.size() > 1 && text[1] != ':'))
    throw PlatformError(winerr::InvalidDrive, "not a drive: " + text);
  return lowerAnsi(text[0]);
}

}  // namespace

std::vector<std::string> DriveList::drives() const {
  std::vector<std::string> out;
  for (const char letter : fileSystem_.drives())
    out.push_back(std::string(1, lowerAnsi(letter)) + ":");
  return out;
}

void DriveList::open(const std::string& drive) {
  drive_ = std::string(1, driveLetterOf(drive)) + ":";
  changed();
}

void DriveList::setDrive(const std::string& drive) {
  const char letter = driveLetterOf(drive);
  const auto known = fileSystem_.drives();
  if (std::none_of(known.begin(), known.end(), [&](char d) { return lowerAnsi(d) == letter; }))
    throw PlatformError(winerr::InvalidDrive, "no such drive: " + drive);
  const std::string value = std::string(1, letter) + ":";
  if (value == drive_) return;
  drive_ = value;
  changed();
  raise(onChange);
}

std::string FolderList::normalizedPath(std::string path) {
  // "c:" grows to "c:\" and "c:\temp\" shrinks to "c:\temp"; the limit of three characters keeps
  // the backslash of a root.
  if (path.size() == 2 && path[1] == ':') path += '\\';
  while (path.size() > 3 && (path.back() == '\\' || path.back() == '/')) path.pop_back();
  return path;
}

void FolderList::open(const std::string& path) {
  const std::string value = normalizedPath(path);
  // Called only for its exception: a path without a drive letter is refused before it is stored.
  driveLetterOf(value);
  path_ = value;
  changed();
}

void FolderList::setPath(const std::string& path) {
  // Normalizing comes first because Windows reads a bare "c:" as the current folder of that drive,
  // not as its root.
  const std::string value = fullFolderPath(normalizedPath(path), path_);
  driveLetterOf(value);
  const uint32_t attributes = fileSystem_.attributes(value);  // throws: no such folder, not ready
  if ((attributes & fileattr::Directory) == 0)
    throw PlatformError(winerr::PathNotFound, "not a folder: " + path);
  if (value == path_) return;
  path_ = value;
  changed();
  raise(onChange);
}

std::vector<FolderList::Row> FolderList::rows() const {
  std::vector<Row> out;
  // Levels: the drive root, then each folder of the path.
  const std::string root = path_.substr(0, 3);
  out.push_back({root, root, 0, true});
  // Starts after the root's three characters. For "c:\a\b" the loop adds "c:\a" at level 1 and
  // "c:\a\b" at level 2, so the sub-folders get level 3.
  std::size_t start = 3;
  while (start < path_.size()) {
    std::size_t end = path_.find('\\', start);
    if (end == std::string::npos) end = path_.size();
    out.push_back({path_.substr(0, end), path_.substr(start, end - start),
                   static_cast<int>(out.size()), true});
    start = end + 1;
  }
  const int subLevel = static_cast<int>(out.size());
  std::vector<std::string> names;
  const std::string prefix = withBackslash(path_);
  for (const auto& entry : fileSystem_.findFiles(prefix + "*.*")) {
    if (entry.name == "." || entry.name == "..") continue;
    if ((entry.attributes & fileattr::Directory) == 0) continue;
    if (entry.attributes & (fileattr::Hidden | fileattr::System)) continue;
    names.push_back(entry.name);
  }
  std::sort(names.begin(), names.end(),
            [](const std::string& a, const std::string& b) { return lowerAnsi(a) < lowerAnsi(b); });
  for (const auto& name : names) out.push_back({prefix + name, name, subLevel, false});
  return out;
}

}  // namespace vlq::forms
