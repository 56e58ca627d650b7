#include "platform/sandbox/PathResolver.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>

#include "platform/Ansi.h"
#include "platform/Errors.h"
#include "platform/WinError.h"
#include "platform/sandbox/Descriptor.h"

namespace vlq::sandbox {

namespace {

// At most this many folders are kept as reached; then they are looked for anew.
constexpr std::size_t kMaxReached = 4096;
// At most this many folders are held open (an eighth of the descriptors a process has by default);
// a new one takes the place of the one used longest ago.
constexpr std::size_t kMaxHeld = 128;

// The identity of a drive's folder while it is there.
std::optional<FolderId> rootFolderId(const Drive& drive) {
  struct stat info {};
  if (!drive.folder || ::stat(drive.folder->c_str(), &info) != 0 || !S_ISDIR(info.st_mode))
    return std::nullopt;
  // Device and inode together name the folder, as an inode number is unique only within its file
  // system.
  return FolderId{info.st_dev, info.st_ino};
}

std::filesystem::path normalFolder(const std::filesystem::path& folder) {
  std::error_code error;
  // Links in the part of the path that exists are resolved and the rest is tidied as text, so that
  // a drive's folder and a host path given to windowsPathOf can be compared component by
  // component.
  const auto canonical = std::filesystem::weakly_canonical(folder, error);
  return error ? folder.lexically_normal() : canonical;
}

}  // namespace

PathResolver::PathResolver(std::vector<Drive> drives, std::size_t maxIndexEntries)
    : drives_(std::move(drives)), index_(std::make_shared<FolderIndex>(maxIndexEntries)) {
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
  return d && rootFolderId(*d);
}

PathResolver::Root PathResolver::driveRoot(char letter) const {
  const Drive* d = drive(letter);
  const std::string root{letter, ':', '\\'};
  if (!d) throw PlatformError(winerr::PathNotFound, "no drive " + root);
  // A folder still indexed is where it was found; any other is looked for again.
  const auto known = roots_.find(d->letter);
  // Saves a stat: roots_ gets a letter only after its folder was found, so the drive has a folder
  // here.
  if (known != roots_.end() && index_->indexes(known->second)) return {*d->folder, known->second};
  const auto id = rootFolderId(*d);
  if (!id) throw PlatformError(winerr::NotReady, "drive not ready: " + root);
  roots_[d->letter] = *id;
  return {*d->folder, *id};
}

std::vector<PathResolver::Entry> PathResolver::entries(const std::filesystem::path& folder) {
  std::vector<Entry> found;
  const FolderListing dir(::opendir(folder.c_str()));
  if (!dir) return found;
  while (const dirent* entry = ::readdir(dir.get())) {
    const std::string hostName = entry->d_name;
    auto name = visibleName(hostName);
    if (!name) continue;
    const std::filesystem::path host = folder / hostName;
    struct stat info {};
    // lstat looks at the entry itself, so a link is left out whatever it leads to. An entry that
    // has vanished since readdir is left out too.
    if (::lstat(host.c_str(), &info) != 0 || S_ISLNK(info.st_mode)) continue;
    found.push_back({std::move(*name), host});
  }
  // Host folders list in no particular order; sort so that a choice between names that differ
  // only in case is always the same.
  std::sort(found.begin(), found.end(),
            [](const Entry& a, const Entry& b) { return a.name < b.name; });
  return found;
}

PathResolver::Resolved PathResolver::resolve(WindowsPath path) const {
  // The host's changes first, a drive's folder moved or deleted among them.
  index_->update();
  return resolveAgain(std::move(path));
}

PathResolver::Resolved PathResolver::resolveAgain(WindowsPath path) const {
  Resolved resolved{std::move(path), {}, Kind::Folder, std::nullopt};
  // The parameter has been moved from, so the path is read from the result from here on.
  const WindowsPath& given = resolved.path;
  if (!given.device().empty()) {
    resolved.kind = Kind::Device;
    return resolved;
  }
  if (given.components.empty()) {
    resolved.host = driveRoot(given.drive).folder.native();
    return resolved;
  }
  const Reached& folder = folderOf(given);
  // Without this identity placeOf falls back to the host path.
  if (folder.indexed) resolved.folder = folder.id;
  const std::string& name = given.components.back();
  const auto entry = index_->find(folder.host, folder.id, name);
  const auto hostIn = [&folder](const std::string& hostName) {
    std::string host;
    host.reserve(folder.host.size() + 1 + hostName.size());
    host += folder.host;
    host += '/';
    host += hostName;
    return host;
  };
  if (!entry) {
    resolved.host = hostIn(ansiToUtf8(name));
    resolved.kind = Kind::Missing;
    return resolved;
  }
  if (entry->kind == HostEntry::Kind::Link)
    throw PlatformError(winerr::AccessDenied, "links are not followed: " + given.text());
  if (entry->kind == HostEntry::Kind::File)
    resolved.kind = Kind::File;
  else if (entry->kind != HostEntry::Kind::Folder)
    throw PlatformError(winerr::AccessDenied, "not a file or folder: " + given.text());
  // The name as the host spells it: README.TXT given for an existing Readme.txt leads to
  // Readme.txt.
  resolved.host = hostIn(entry->name);
  return resolved;
}

PathResolver::Place PathResolver::placeOf(const Resolved& resolved,
                                          std::optional<std::string_view> name) const {
  // In /srv/c/DIR/a.txt the last slash is at 10, so nameAt is 11: the name is a.txt and the
  // folder, without its slash, is /srv/c/DIR.
  const std::size_t nameAt = resolved.host.rfind('/') + 1;
  const auto byPath = [&] {
    return Place{AT_FDCWD, name ? resolved.host.substr(0, nameAt).append(*name) : resolved.host};
  };
  if (!resolved.folder) return byPath();
  if (heldAt_ != index_->generation()) {
    held_.clear();
    heldAt_ = index_->generation();
  }
  auto held = std::find_if(held_.begin(), held_.end(),
                           [&](const Held& h) { return h.id == *resolved.folder; });
  if (held == held_.end()) {
    // The folder that was found, and no other that may be at its path by now.
    const std::string folder = resolved.host.substr(0, nameAt - 1);
    // O_PATH needs no read permission on the folder. O_NOFOLLOW covers only the last component, so
    // the identity is compared as well; on a mismatch the host path is used.
    Descriptor opened(::open(folder.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    struct stat info {};
    if (!opened || ::fstat(opened.get(), &info) != 0 ||
        FolderId{info.st_dev, info.st_ino} != *resolved.folder)
      return byPath();
    if (held_.size() < kMaxHeld) {
      held = held_.insert(held_.end(), {*resolved.folder, std::move(opened)});
    } else {
      held = std::min_element(held_.begin(), held_.end(),
                              [](const Held& a, const Held& b) { return a.lastUse < b.lastUse; });
      *held = {*resolved.folder, std::move(opened)};
    }
  }
  // Counts up with each use, so the smallest lastUse marks the folder used longest ago. A folder
  // just put in has 0 until it gets its number here.
  held->lastUse = ++heldUses_;
  return {held->folder.get(), name ? std::string(*name) : resolved.host.substr(nameAt)};
}

void PathResolver::keepReachedCurrent() const {
  if (reachedAt_ == index_->generation()) return;
  reached_.clear();
  reachedAt_ = index_->generation();
}

const PathResolver::Reached& PathResolver::folderOf(const WindowsPath& path) const {
  // Needs at least one component, or the count would wrap; resolveAgain has already returned for a
  // bare root.
  const std::size_t count = path.components.size() - 1;
  // The key is spelled as given: C:\Windows\a.txt looks up C\Windows, and the same folder in
  // another case gets an entry of its own.
  key_.assign(1, path.drive);
  for (std::size_t i = 0; i < count; ++i) {
    key_ += '\\';
    key_ += path.components[i];
  }
  keepReachedCurrent();
  if (const auto known = reached_.find(key_); known != reached_.end()) return known->second;

  const Root root = driveRoot(path.drive);
  Reached& folder = lastReached_;
  folder = {root.folder.native(), root.id, false};
  bool watched = true;
  for (std::size_t i = 0; i < count; ++i) {
    const auto entry = index_->find(folder.host, folder.id, path.components[i]);
    // A single folder on the way that is not indexed makes the result unfit to keep, as a change
    // in it would go unseen.
    watched = watched && index_->indexes(folder.id);
    if (entry && entry->kind == HostEntry::Kind::Link)
      throw PlatformError(winerr::AccessDenied, "links are not followed: " + path.text());
    if (!entry || entry->kind != HostEntry::Kind::Folder)
      throw PlatformError(winerr::PathNotFound, "path not found: " + path.text());
    folder.host += '/';
    folder.host += entry->name;
    folder.id = entry->folder;
  }
  // For a path such as C:\a.txt the loop did not run, so the root itself is asked about.
  if (count == 0) watched = index_->indexes(root.id);
  if (!watched) return folder;
  folder.indexed = true;
  // Looking up may have dropped the index of a folder used longest ago: what was reached holds.
  keepReachedCurrent();
  // Emptied whole at the limit, which also ends the life of references returned earlier.
  if (reached_.size() >= kMaxReached) reached_.clear();
  return reached_.emplace(key_, folder).first->second;
}

std::optional<WindowsPath> PathResolver::windowsPathOf(const std::filesystem::path& host) const {
  const std::filesystem::path target = normalFolder(std::filesystem::absolute(host));
  for (const Drive& d : drives_) {
    if (!d.folder) continue;
    const auto relative = target.lexically_relative(*d.folder);
    // The relative path is empty when none can be formed, and starts with .. when the target lies
    // outside: from /srv/c to /srv/d/x it is ../d/x.
    if (relative.empty() || *relative.begin() == "..") continue;
    WindowsPath path;
    path.drive = d.letter;
    for (const auto& part : relative) {
      // The drive's own folder gives a single dot, and so a path without components.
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
