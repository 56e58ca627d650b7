#pragma once
// Windows paths of the machine's drives to host paths. Each component is matched without regard to
// case against the names that exist in the host folder (host names are UTF-8; a name that is not
// code-page text or holds a character that Windows names cannot hold does not exist for the
// machine); a component that does not exist keeps the case it was given. Nothing outside the
// drives' folders is reached: ".." stops at a drive's root, and symbolic links are never followed.

#include <cstddef>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/sandbox/Descriptor.h"
#include "platform/sandbox/FolderIndex.h"
#include "platform/sandbox/WindowsPath.h"

namespace vlq::sandbox {

struct Drive {
  char letter = 'C';
  // The host folder that holds the drive; none for a drive that is not ready (an empty floppy).
  std::optional<std::filesystem::path> folder;
};

class PathResolver {
 public:
  // A Device is what a device name reaches in any folder (WindowsPath::device); it has no host
  // entry.
  enum class Kind { Missing, File, Folder, Device };

  struct Resolved {
    WindowsPath path;
    std::string host;  // the entry, or where a missing last component would be
    Kind kind = Kind::Missing;
    // The folder that holds the entry, when the way to it went through indexed folders alone.
    std::optional<FolderId> folder;
  };

  // Where an entry is reached by the host's *at() calls: a descriptor of its folder and its name
  // there, or AT_FDCWD and its host path. The descriptor is the resolver's, valid until the next
  // resolve.
  struct Place {
    int folder;
    std::string name;
  };

  struct Entry {
    std::string name;  // code-page text
    std::filesystem::path host;
  };

  // The folders' index holds at most maxIndexEntries entries (FolderIndex).
  explicit PathResolver(std::vector<Drive> drives,
                        std::size_t maxIndexEntries = FolderIndex::kDefaultMaxEntries);

  const std::vector<Drive>& drives() const { return drives_; }
  bool driveReady(char letter) const;

  // Throws PlatformError: PathNotFound for a letter that is no drive and when a folder along the
  // path is missing (or is a file), NotReady for a drive without a medium, AccessDenied at a
  // symbolic link and at an entry that is neither a file nor a folder, and those of
  // FolderIndex::find.
  Resolved resolve(WindowsPath path) const;
  // The same against the entries as the last resolve found them, for a path resolved with another
  // in one operation.
  Resolved resolveAgain(WindowsPath path) const;

  // The place of a resolved entry, or (given a name) of that entry beside it. A folder reached
  // through indexed folders is held open while its way leads where it led, so that a name in it is
  // reached without walking the path again, and without following what may have come in the
  // way's place since; any other is reached by the host path.
  Place placeOf(const Resolved& resolved, std::optional<std::string_view> name = {}) const;

  // The Windows path of a host path inside a drive, or none.
  std::optional<WindowsPath> windowsPathOf(const std::filesystem::path& host) const;

  // The entries of a host folder that the machine sees, symbolic links left out.
  static std::vector<Entry> entries(const std::filesystem::path& folder);

 private:
  struct Root {
    const std::filesystem::path& folder;
    FolderId id;
  };

  // A folder reached along a path: its host path and identity, and whether the way to it went
  // through indexed folders alone.
  struct Reached {
    std::string host;
    FolderId id;
    bool indexed = false;
  };

  // A folder held open, by identity.
  struct Held {
    FolderId id;
    Descriptor folder;
    std::uint64_t lastUse = 0;
  };

  const Drive* drive(char letter) const;
  // The folder that holds a path's last component, valid until the next call. Throws as resolve
  // does.
  const Reached& folderOf(const WindowsPath& path) const;
  // Drops the folders reached when the index's generation has moved on since.
  void keepReachedCurrent() const;
  // The host folder of a drive's root. Throws as resolve does for a drive that is none or is not
  // ready.
  Root driveRoot(char letter) const;

  std::vector<Drive> drives_;
  // The entries of the folders looked into; copies share it, as it only mirrors the host.
  std::shared_ptr<FolderIndex> index_;
  // The drives' folders as last found, by letter.
  mutable std::map<char, FolderId> roots_;
  // The folders reached by the paths of their components as given, while the index's generation
  // is reachedAt_; only a way through indexed folders is kept, as their changes are seen.
  mutable std::unordered_map<std::string, Reached> reached_;
  mutable std::uint64_t reachedAt_ = 0;
  // The folders held open while the index's generation is heldAt_.
  mutable std::vector<Held> held_;
  mutable std::uint64_t heldAt_ = 0;
  mutable std::uint64_t heldUses_ = 0;
  // What folderOf last reached when it kept nothing, and the key it looked up.
  mutable Reached lastReached_;
  mutable std::string key_;
};

}  // namespace vlq::sandbox
