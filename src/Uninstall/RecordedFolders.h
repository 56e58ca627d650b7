#pragma once
// The folders that a log records, each kept once, as the replay meets their records: only those
// that exist then (a folder that does not exist has nothing to remove), so that a log of any
// length is replayed in little memory. They guard the records' paths against links, and give the
// order in which the folders are removed.
//
// A record is reached through a link when a link or junction lies on its path at or below the
// highest recorded folder that holds it, or at or below the log's own folder; links above those
// are followed, as the install followed them. A level that cannot be looked at counts as a link.

#include <cstdint>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "platform/Errors.h"
#include "platform/FileSystem.h"
#include "platform/WinError.h"

namespace vlq {

class RecordedFolders {
 public:
  // logFolder: the folder that holds the log, as compared (comparablePath), ending in a backslash.
  RecordedFolders(FileSystem& files, std::string logFolder)
      : files_(files), logFolder_(std::move(logFolder)) {}

  // Whether path (as compared) is reached through a link.
  bool throughLink(const std::string& path);

  // Enters a folder that exists (as compared, ending in a backslash) with its path as recorded and
  // the number of its record; a folder reached through a link is entered as one that stays.
  void add(const std::string& folder, const std::string& recorded, std::uint64_t record,
           bool throughLink);

  // Removes the folders, deepest first (each after the folders inside it), those of a depth last
  // recorded first, each with remove(as compared, as first recorded); then notes which of them
  // are still there.
  template <class Remove>
  void removeAll(Remove&& remove);

  // Whether the folder (as compared) is one that stayed and has not been asked for before: each
  // answers true once.
  bool stayedOnce(const std::string& folder);

 private:
  struct Folder {
    std::string recorded;  // the path as its first record gives it
    std::uint64_t lastRecord = 0;
    bool linked = false;  // reached through a link: never removed
    bool stayed = false;
    bool asked = false;
  };

  std::vector<std::pair<const std::string, Folder>*> removalOrder();

  FileSystem& files_;
  std::string logFolder_;
  std::unordered_map<std::string, Folder> folders_;
  // Levels found to be no link, as compared; a bounded number, begun anew when full.
  static constexpr std::size_t kMaxFreeLevels = 4096;
  std::unordered_set<std::string> freeLevels_;
};

template <class Remove>
void RecordedFolders::removeAll(Remove&& remove) {
  for (auto* folder : removalOrder()) remove(folder->first, folder->second.recorded);
  for (auto& [path, folder] : folders_) {
    bool there = true;
    try {
      there = (files_.attributes(path) & fileattr::Directory) != 0;
    } catch (const PlatformError& error) {
      there = error.code() != winerr::FileNotFound && error.code() != winerr::PathNotFound;
    }
    folder.stayed = folder.linked || there;
  }
}

}  // namespace vlq
