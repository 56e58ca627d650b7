/*
 * Works on Windows folder paths purely as text, without asking the file system whether anything
 * exists. Two functions cut a path into its levels at the backslashes, and another resolves a path
 * against a current folder by splitting both into names and joining them again.
 */
#include <algorithm>

#include "platform/FolderPath.h"

namespace vlq {

std::string withBackslash(const std::string& path) {
  return !path.empty() && path.back() == '\\' ? path : path + "\\";
}

std::vector<std::string> folderChain(const std::string& path) {
  std::vector<std::string> levels;
  for (std::size_t at = path.find('\\'); at != std::string::npos; at = path.find('\\', at + 1))
    levels.push_back(path.substr(0, at + 1));
  return levels;
}

std::vector<std::string> programFolderLevels(const std::string& programFolder,
                                             const std::string& defaultFolderName) {
  std::vector<std::string> levels;
  const long long n = static_cast<long long>(programFolder.size());
  const long long m = static_cast<long long>(defaultFolderName.size());
  // A position before the first character names no character and gives no level.
  for (long long i = std::max(n - m, 1LL); i <= n; ++i)
    if (programFolder[static_cast<std::size_t>(i - 1)] == '\\')
      levels.push_back(programFolder.substr(0, static_cast<std::size_t>(i)));
  return levels;
}

std::string fullFolderPath(const std::string& path, const std::string& current) {
  std::string text = path;
  std::replace(text.begin(), text.end(), '/', '\\');
  const auto hasDrive = [](const std::string& p) { return p.size() >= 2 && p[1] == ':'; };
  // Setting bit 0x20 makes C and c compare equal.
  const auto sameDrive = [](char a, char b) { return (a | 0x20) == (b | 0x20); };
  std::string base;  // the folder a relative path starts from
  std::string rest;
  if (hasDrive(text)) {
    rest = text.substr(2);
    if (rest.empty() || rest.front() != '\\')
      base =
          hasDrive(current) && sameDrive(current[0], text[0]) ? current : text.substr(0, 2) + "\\";
    else
      base = text.substr(0, 2) + "\\";
  } else {
    rest = text;
    base = !rest.empty() && rest.front() == '\\' ? current.substr(0, 3) : current;
  }
  std::vector<std::string> parts;
  const auto addParts = [&](const std::string& from) {
    for (std::size_t at = 0; at <= from.size();) {
      std::size_t end = from.find('\\', at);
      if (end == std::string::npos) end = from.size();
      const std::string part = from.substr(at, end - at);
      if (part == "..") {
        // At the root there is nothing left to drop, so the climb stops there.
        if (!parts.empty()) parts.pop_back();
      } else if (!part.empty() && part != ".") {
        parts.push_back(part);
      }
      at = end + 1;
    }
  };
  // The base goes in first, so that ".." in the rest can climb out of it: ..\D from C:\A\B gives
  // C:\A\D.
  addParts(base.size() > 3 ? base.substr(3) : "");
  addParts(rest);
  std::string full = base.substr(0, 2) + "\\";
  for (std::size_t i = 0; i < parts.size(); ++i) full += (i ? "\\" : "") + parts[i];
  return full;
}

}  // namespace vlq
