#pragma once
// The entries of host folders kept between lookups, so that finding a name (with the same bytes or
// without regard to case) neither lists the folder nor asks the host again. Each indexed folder is
// watched (inotify); update() applies the entries created, deleted or moved in or out since the
// last update, by this program or any other, so an index is never behind its folder. A folder that
// cannot be watched is asked directly at each lookup, as without an index.
//
// The indexes hold at most a fixed number of entries together (maxEntries): when a new index or a
// folder's growth would pass it, indexes drawn at random are dropped. A folder found holding
// more than half of that, or grown past all of it, is not indexed; its lookups ask the host (the
// same bytes first, a listing only when they are not there), as do those of a folder dropped, until
// it is indexed again.

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "platform/sandbox/Descriptor.h"

namespace vlq::sandbox {

// The code-page name under which the machine sees a host name; none for "." and "..", for a name
// that is not code-page text and for one with a character that Windows names cannot hold.
std::optional<std::string> visibleName(const std::string& hostName);

// A host folder's identity: its device and inode.
using FolderId = std::pair<dev_t, ino_t>;

struct HostEntry {
  enum class Kind { File, Folder, Link, Other };

  std::string name;  // the host name
  Kind kind = Kind::Other;
  FolderId folder{};  // for a folder
};

class FolderIndex {
 public:
  // About 120 bytes an entry: 2^17 of them take some 15 MiB.
  static constexpr std::size_t kDefaultMaxEntries = std::size_t{1} << 17;

  explicit FolderIndex(std::size_t maxEntries = kDefaultMaxEntries);
  FolderIndex(const FolderIndex&) = delete;
  FolderIndex& operator=(const FolderIndex&) = delete;

  // Applies the changes reported since the last update; lookups answer as of the last update.
  void update();

  // Whether the folder is indexed: it was looked into and has been neither deleted nor moved
  // since, so it still lies where it was found.
  bool indexes(FolderId id) const { return folders_.count(id) != 0; }
  // The entries the indexes hold, never more than maxEntries after an update or a lookup.
  std::size_t heldEntries() const { return entries_; }

  // Grows with every change that may make a path reach another folder than before: a folder's
  // entry gone or shadowed by an entry of the same name, an index dropped. While it stays, a way
  // through indexed folders leads where it led.
  std::uint64_t generation() const { return generation_; }

  // The entry of a host folder (with the identity id) that the machine names name (code-page
  // text): the one with the same bytes if there is one, else of those equal without regard to case
  // the first in byte order; none when there is none. Throws PlatformError when the entry found
  // cannot be looked at.
  std::optional<HostEntry> find(const std::string& folder, FolderId id, const std::string& name);

 private:
  struct Entry {
    std::string hostName;
    std::optional<HostEntry::Kind> kind;
    std::optional<FolderId> folder;
  };
  // By visible name folded to lower case.
  using Entries = std::unordered_multimap<std::string, Entry>;

  struct Folder {
    int watch = -1;
    Entries entries;
    std::uint64_t lastUse = 0;
  };

  // The index of the folder, made (watched, then listed) if need be; null when it cannot be.
  Folder* indexOf(const std::string& folder, FolderId id);
  void forget(int watch);
  void forgetAll();
  // Drops indexes (drawn at random) while more than room entries are held; a folder that alone
  // holds more than maxEntries is no longer indexed.
  void makeRoom(std::size_t room);

  struct FolderIdHash {
    std::size_t operator()(const FolderId& id) const { return id.first * 31 + id.second; }
  };

  InotifyDescriptor inotify_;
  std::unordered_map<FolderId, Folder, FolderIdHash> folders_;
  std::unordered_map<int, FolderId> watched_;  // the folders by watch descriptor
  std::uint64_t uses_ = 0;
  std::uint64_t generation_ = 0;
  const std::size_t maxEntries_;
  std::size_t entries_ = 0;                  // in all the indexes
  std::uint64_t draw_ = 0x9e3779b97f4a7c15;  // the state of makeRoom's draws
  // The folders found too large to be indexed, not listed again for an index (at most kMaxFolders).
  std::unordered_set<FolderId, FolderIdHash> tooLarge_;
};

}  // namespace vlq::sandbox
