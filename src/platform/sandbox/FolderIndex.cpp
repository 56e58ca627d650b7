#include "platform/sandbox/FolderIndex.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstddef>
#include <iterator>

#include "platform/Ansi.h"
#include "platform/sandbox/Descriptor.h"
#include "platform/sandbox/HostError.h"
#include "platform/sandbox/WindowsPath.h"

namespace vlq::sandbox {

namespace {

using Kind = HostEntry::Kind;

// The changes that alter a folder's entries, and the folder's own deletion or move.
constexpr uint32_t kWatchedChanges = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO |
                                     IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;

// The size of an event naming the longest name a host folder holds.
constexpr std::size_t kLongestEvent = sizeof(inotify_event) + NAME_MAX + 1;

// At most this many folders are indexed; the one used longest ago makes room for a new one.
constexpr std::size_t kMaxFolders = 1024;

Kind kindOfMode(mode_t mode) {
  if (S_ISREG(mode)) return Kind::File;
  if (S_ISDIR(mode)) return Kind::Folder;
  if (S_ISLNK(mode)) return Kind::Link;
  return Kind::Other;
}

// The kind a listing reports, when it reports one.
std::optional<Kind> kindOfType(unsigned char type) {
  switch (type) {
    case DT_REG:
      return Kind::File;
    case DT_DIR:
      return Kind::Folder;
    case DT_LNK:
      return Kind::Link;
    case DT_UNKNOWN:
      return std::nullopt;
    default:
      return Kind::Other;
  }
}

// The entry of a host name found in a folder, looked at on the host; none when it is gone.
std::optional<HostEntry> lookAt(const std::string& folder, const std::string& hostName,
                                const std::string& name) {
  struct stat info {};
  if (::lstat((folder + '/' + hostName).c_str(), &info) != 0) {
    if (errno == ENOENT) return std::nullopt;
    throwHostError(errno, "cannot look at", name);
  }
  return HostEntry{hostName, kindOfMode(info.st_mode), {info.st_dev, info.st_ino}};
}

// Without an index: the same bytes if they are there, else the first match in a listing.
std::optional<HostEntry> findOnHost(const std::string& folder, const std::string& sameBytes,
                                    const std::string& name) {
  struct stat info {};
  if (::lstat((folder + '/' + sameBytes).c_str(), &info) == 0)
    return HostEntry{sameBytes, kindOfMode(info.st_mode), {info.st_dev, info.st_ino}};
  const std::string folded = lowerAnsi(name);
  std::optional<std::string> first;
  if (const FolderListing dir(::opendir(folder.c_str())); dir) {
    while (const dirent* entry = ::readdir(dir.get())) {
      const auto visible = visibleName(entry->d_name);
      if (visible && lowerAnsi(*visible) == folded && (!first || entry->d_name < *first))
        first = entry->d_name;
    }
  }
  return first ? lookAt(folder, *first, name) : std::nullopt;
}

}  // namespace

std::optional<std::string> visibleName(const std::string& hostName) {
  if (hostName == "." || hostName == "..") return std::nullopt;
  auto name = utf8ToAnsi(hostName);
  if (!name ||
      std::any_of(name->begin(), name->end(), [](char c) { return !isValidNameCharacter(c); }))
    return std::nullopt;
  // Windows drops dots and blanks at the end of a name, so it can hold no name ending in one.
  if (name->back() == '.' || name->back() == ' ') return std::nullopt;
  return name;
}

FolderIndex::FolderIndex(std::size_t maxEntries)
    : inotify_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)), maxEntries_(maxEntries) {}

std::optional<HostEntry> FolderIndex::find(const std::string& folder, FolderId id,
                                           const std::string& name) {
  const std::string sameBytes = ansiToUtf8(name);
  Folder* indexed = indexOf(folder, id);
  if (!indexed) return findOnHost(folder, sameBytes, name);
  indexed->lastUse = ++uses_;

  const auto [first, last] = indexed->entries.equal_range(lowerAnsi(name));
  if (first == last) return std::nullopt;
  auto chosen =
      std::find_if(first, last, [&](const auto& e) { return e.second.hostName == sameBytes; });
  if (chosen == last)
    chosen = std::min_element(first, last, [](const auto& a, const auto& b) {
      return a.second.hostName < b.second.hostName;
    });
  Entry& entry = chosen->second;
  // What the listing or the change left unknown is looked at once.
  if (!entry.kind || (*entry.kind == Kind::Folder && !entry.folder)) {
    const auto seen = lookAt(folder, entry.hostName, name);
    if (!seen) return std::nullopt;  // gone; the change is still to be reported
    entry.kind = seen->kind;
    entry.folder = seen->folder;
  }
  return HostEntry{entry.hostName, *entry.kind, entry.folder.value_or(FolderId{})};
}

FolderIndex::Folder* FolderIndex::indexOf(const std::string& folder, FolderId id) {
  if (!inotify_) return nullptr;
  if (const auto known = folders_.find(id); known != folders_.end()) return &known->second;
  if (tooLarge_.count(id) != 0) return nullptr;

  Descriptor opened(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  if (!opened) return nullptr;
  const FolderListing dir(::fdopendir(opened.get()));
  if (!dir) return nullptr;
  const int fd = opened.release();  // the listing's own now, closed with it
  // The path may name another folder by now than the one the caller found.
  struct stat info {};
  if (::fstat(fd, &info) != 0 || FolderId{info.st_dev, info.st_ino} != id) return nullptr;
  if (folders_.size() >= kMaxFolders) {
    const auto oldest = std::min_element(
        folders_.begin(), folders_.end(),
        [](const auto& a, const auto& b) { return a.second.lastUse < b.second.lastUse; });
    const int watch = oldest->second.watch;
    ::inotify_rm_watch(inotify_.get(), watch);
    forget(watch);
  }
  // The open folder is watched before it is listed, so that a change made while it is read is
  // reported too.
  const std::string self = "/proc/self/fd/" + std::to_string(fd);
  const int watch = ::inotify_add_watch(inotify_.get(), self.c_str(), kWatchedChanges);
  if (watch < 0) return nullptr;
  forget(watch);  // a descriptor given out again no longer names the folder it named
  // A folder that holds more than half of what all may hold is asked directly: its names are
  // mostly found by their own bytes (a package's folder, the system's), and an index of it would
  // leave little room for the folders being written. The others make room as their listing grows,
  // so that the entries held never pass the bound.
  const std::size_t listedAtMost = maxEntries_ / 2;
  Entries entries;
  while (const dirent* entry = ::readdir(dir.get())) {
    if (const auto visible = visibleName(entry->d_name))
      entries.emplace(lowerAnsi(*visible),
                      Entry{entry->d_name, kindOfType(entry->d_type), std::nullopt});
    if (entries.size() > listedAtMost) {
      ::inotify_rm_watch(inotify_.get(), watch);
      if (tooLarge_.size() >= kMaxFolders) tooLarge_.clear();
      tooLarge_.insert(id);
      return nullptr;
    }
    if (entries_ + entries.size() > maxEntries_) makeRoom(maxEntries_ - entries.size());
  }
  watched_[watch] = id;
  Folder& indexed = folders_[id];
  indexed.watch = watch;
  indexed.entries = std::move(entries);
  indexed.lastUse = ++uses_;
  entries_ += indexed.entries.size();
  return &indexed;
}

void FolderIndex::makeRoom(std::size_t room) {
  while (entries_ > room && !folders_.empty()) {
    // A folder too large for any room goes first, else the one used longest ago.
    auto dropped = std::find_if(folders_.begin(), folders_.end(), [&](const auto& folder) {
      return folder.second.entries.size() > maxEntries_;
    });
    if (dropped != folders_.end()) {
      if (tooLarge_.size() >= kMaxFolders) tooLarge_.clear();
      tooLarge_.insert(dropped->first);
    } else {
      // One drawn at random (xorshift). The one used longest ago is, in a round through more
      // folders than fit (copies spread over many folders), the one needed next: dropping it
      // would have every lookup list its folder again, where a random one leaves most of the
      // round indexed, and folders done with go as well.
      draw_ ^= draw_ << 13;
      draw_ ^= draw_ >> 7;
      draw_ ^= draw_ << 17;
      dropped = std::next(folders_.begin(), static_cast<std::ptrdiff_t>(draw_ % folders_.size()));
    }
    const int watch = dropped->second.watch;
    ::inotify_rm_watch(inotify_.get(), watch);
    forget(watch);
  }
}

void FolderIndex::update() {
  if (!inotify_ || folders_.empty()) return;
  alignas(inotify_event) char buffer[16384];
  for (;;) {
    const ssize_t got = ::read(inotify_.get(), buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      // Nothing more to read; any other failure leaves the indexes in doubt.
      if (errno != EAGAIN) forgetAll();
      return;
    }
    // A read hands out every queued event that fits: with room left for the longest event, the
    // queue was empty when it was read.
    const bool drained = sizeof buffer - static_cast<std::size_t>(got) >= kLongestEvent;
    for (ssize_t at = 0; at < got;) {
      const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
      at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
      if (event->mask & IN_Q_OVERFLOW) {
        forgetAll();
        continue;
      }
      const auto folder = watched_.find(event->wd);
      if (folder == watched_.end()) continue;
      if (event->mask & (IN_IGNORED | IN_DELETE_SELF | IN_MOVE_SELF)) {
        if (event->mask & IN_MOVE_SELF) ::inotify_rm_watch(inotify_.get(), event->wd);
        forget(event->wd);
        continue;
      }
      const auto visible = event->len > 0 ? visibleName(event->name) : std::nullopt;
      if (!visible) continue;
      Entries& entries = folders_.at(folder->second).entries;
      std::string key = lowerAnsi(*visible);
      const auto [first, last] = entries.equal_range(key);
      const auto same = std::find_if(
          first, last, [&](const auto& e) { return e.second.hostName == event->name; });
      // A file's entry leads nowhere further; any other may have been on a way to a folder.
      if (same != last && same->second.kind != Kind::File) ++generation_;
      if (same != last) {
        entries.erase(same);
        --entries_;
      }
      // A new entry, or one put in the place of another, is looked at when it is first used; one
      // beside others of its name may be chosen in their place.
      if (event->mask & (IN_CREATE | IN_MOVED_TO)) {
        if (entries.count(key) != 0) ++generation_;
        const auto kind = (event->mask & IN_ISDIR) ? std::optional(Kind::Folder) : std::nullopt;
        entries.emplace(std::move(key), Entry{event->name, kind, std::nullopt});
        ++entries_;
      }
    }
    // A folder that grew is looked up next: those used longest ago make room for it.
    makeRoom(maxEntries_);
    if (drained) return;
  }
}

void FolderIndex::forget(int watch) {
  const auto folder = watched_.find(watch);
  if (folder == watched_.end()) return;
  if (const auto indexed = folders_.find(folder->second); indexed != folders_.end()) {
    entries_ -= indexed->second.entries.size();
    folders_.erase(indexed);
  }
  watched_.erase(folder);
  ++generation_;
}

void FolderIndex::forgetAll() {
  for (const auto& [watch, folder] : watched_) ::inotify_rm_watch(inotify_.get(), watch);
  folders_.clear();
  watched_.clear();
  entries_ = 0;
  ++generation_;
}

}  // namespace vlq::sandbox
