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

}  // namespace vlq
