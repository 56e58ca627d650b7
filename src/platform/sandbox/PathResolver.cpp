#include "platform/sandbox/PathResolver.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <memory>

#include "platform/Ansi.h"
#include "platform/Errors.h"
#include "platform/WinError.h"
#include "platform/sandbox/HostError.h"

namespace vlq::sandbox {

namespace {

// The code-page name of a host name, when the machine can see it.
std::optional<std::string> visibleName(const std::string& hostName) {
  if (hostName == "." || hostName == "..") return std::nullopt;
  auto name = utf8ToAnsi(hostName);
  if (!name ||
      std::any_of(name->begin(), name->end(), [](char c) { return !isValidNameCharacter(c); }))
    return std::nullopt;
  return name;
}

std::filesystem::path normalFolder(const std::filesystem::path& folder) {
  std::error_code error;
  const auto canonical = std::filesystem::weakly_canonical(folder, error);
  return error ? folder.lexically_normal() : canonical;
}

}  // namespace

PathResolver::PathResolver(std::vector<Drive> drives) : drives_(std::move(drives)) {
  for (Drive& d : drives_) {
    if (d.letter >= 'a' && d.letter <= 'z') d.letter = static_cast<char>(d.letter - 32);
    if (d.folder) d.folder = normalFolder(*d.folder);
  }
  std::sort(drives_.begin(), drives_.end(),
            [](const Drive& a, const Drive& b) { return a.letter < b.letter; });
}

const Drive* PathResolver::drive(char letter) const {
  if (letter >= 'a' && letter <= 'z') letter = static_cast<char>(letter - 32);
  for (const Drive& d : drives_)
    if (d.letter == letter) return &d;
  return nullptr;
}

bool PathResolver::driveReady(char letter) const {
  const Drive* d = drive(letter);
  struct stat info {};
  return d && d->folder && ::stat(d->folder->c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::filesystem::path PathResolver::driveRoot(char letter) const {
  const Drive* d = drive(letter);
  const std::string root{letter, ':', '\\'};
  if (!d) throw PlatformError(winerr::PathNotFound, "no drive " + root);
  if (!driveReady(letter)) throw PlatformError(winerr::NotReady, "drive not ready: " + root);
  return *d->folder;
}

std::vector<PathResolver::Entry> PathResolver::entries(const std::filesystem::path& folder) {
  std::vector<Entry> found;
  const std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(folder.c_str()), ::closedir);
  if (!dir) return found;
  while (const dirent* entry = ::readdir(dir.get())) {
    const std::string hostName = entry->d_name;
    auto name = visibleName(hostName);
    if (!name) continue;
    const std::filesystem::path host = folder / hostName;
    struct stat info {};
    if (::lstat(host.c_str(), &info) != 0 || S_ISLNK(info.st_mode)) continue;
    found.push_back({std::move(*name), host});
  }
  // Host folders list in no particular order; sort so that a choice between names that differ
  // only in case is always the same.
  std::sort(found.begin(), found.end(),
            [](const Entry& a, const Entry& b) { return a.name < b.name; });
  return found;
}

PathResolver::Resolved PathResolver::resolve(const WindowsPath& path) const {
  Resolved resolved{path, driveRoot(path.drive), Kind::Folder};
  const std::string text = path.text();
  for (std::size_t i = 0; i < path.components.size(); ++i) {
    const std::string& name = path.components[i];
    const bool last = i + 1 == path.components.size();
    // The host entry of the name: the same bytes if there is one, else the first match in case.
    std::optional<std::filesystem::path> match;
    const std::filesystem::path exact = resolved.host / ansiToUtf8(name);
    struct stat info {};
    if (::lstat(exact.c_str(), &info) == 0) {
      match = exact;
    } else {
      const std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(resolved.host.c_str()), ::closedir);
      std::vector<std::string> candidates;
      if (dir) {
        while (const dirent* entry = ::readdir(dir.get())) {
          const auto visible = visibleName(entry->d_name);
          if (visible && equalsNoCase(*visible, name)) candidates.emplace_back(entry->d_name);
        }
      }
      if (!candidates.empty()) {
        std::sort(candidates.begin(), candidates.end());
        match = resolved.host / candidates.front();
        if (::lstat(match->c_str(), &info) != 0) throwHostError(errno, "cannot look at", text);
      }
    }
    if (!match) {
      if (!last) throw PlatformError(winerr::PathNotFound, "path not found: " + text);
      resolved.host = exact;
      resolved.kind = Kind::Missing;
      return resolved;
    }
    if (S_ISLNK(info.st_mode))
      throw PlatformError(winerr::AccessDenied, "links are not followed: " + text);
    resolved.host = *match;
    if (S_ISDIR(info.st_mode)) continue;
    if (!last) throw PlatformError(winerr::PathNotFound, "path not found: " + text);
    if (!S_ISREG(info.st_mode))
      throw PlatformError(winerr::AccessDenied, "not a file or folder: " + text);
    resolved.kind = Kind::File;
  }
  return resolved;
}

std::optional<WindowsPath> PathResolver::windowsPathOf(const std::filesystem::path& host) const {
  const std::filesystem::path target = normalFolder(std::filesystem::absolute(host));
  for (const Drive& d : drives_) {
    if (!d.folder) continue;
    const auto relative = target.lexically_relative(*d.folder);
    if (relative.empty() || *relative.begin() == "..") continue;
    WindowsPath path;
    path.drive = d.letter;
    for (const auto& part : relative) {
      if (part == ".") continue;
      auto name = visibleName(part.string());
      if (!name) return std::nullopt;
      path.components.push_back(std::move(*name));
    }
    return path;
  }
  return std::nullopt;
}

}  // namespace vlq::sandbox
