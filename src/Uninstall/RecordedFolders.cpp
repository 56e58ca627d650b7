#include "Uninstall/RecordedFolders.h"

#include <algorithm>

#include "platform/Errors.h"
#include "platform/WinError.h"

namespace vlq {

namespace {

std::size_t depthOf(const std::string& folder) {
  return static_cast<std::size_t>(std::count(folder.begin(), folder.end(), '\\'));
}

}  // namespace

bool RecordedFolders::throughLink(const std::string& path) {
  // The highest folder that guards the path: a recorded one, or the log's own.
  std::size_t from = std::string::npos;
  for (std::size_t end = path.find('\\'); end != std::string::npos && end + 1 < path.size();
       end = path.find('\\', end + 1)) {
    const std::string_view level(path.data(), end + 1);
    if (level == logFolder_ || folders_.contains(std::string(level))) {
      from = end + 1;
      break;
    }
  }
  if (from == std::string::npos) {
    if (!folders_.contains(path) && path != logFolder_) return false;
    from = path.size();
  }
  // Each level from that folder down to the path itself; a level found to be no link is not
  // looked at again (a log names many files of each folder, in any order of the folders).
  std::size_t end = from - 1;
  for (;;) {
    const std::string level = path.substr(0, end + 1);
    if (!freeLevels_.contains(level)) {
      try {
        if (files_.isLink(level)) return true;
      } catch (const PlatformError& error) {
        // Nothing there: no link to follow.
        if (error.code() == winerr::FileNotFound || error.code() == winerr::PathNotFound)
          return false;
        return true;
      } catch (const Error&) {
        return true;
      }
      if (freeLevels_.size() >= kMaxFreeLevels) freeLevels_.clear();
      freeLevels_.insert(level);
    }
    if (end + 1 >= path.size()) break;
    end = path.find('\\', end + 1);
    if (end == std::string::npos || end + 1 == path.size()) end = path.size() - 1;
  }
  return false;
}

void RecordedFolders::add(const std::string& folder, const std::string& recorded,
                          std::uint64_t record, bool throughLink) {
  Folder& entry = folders_[folder];
  if (entry.recorded.empty()) entry.recorded = recorded;
  entry.lastRecord = record;
  entry.linked = entry.linked || throughLink;
}

std::vector<std::pair<const std::string, RecordedFolders::Folder>*>
RecordedFolders::removalOrder() {
  std::vector<std::pair<const std::string, Folder>*> order;
  order.reserve(folders_.size());
  for (auto& folder : folders_)
    if (!folder.second.linked) order.push_back(&folder);
  std::sort(order.begin(), order.end(), [](const auto* a, const auto* b) {
    const std::size_t depthA = depthOf(a->first), depthB = depthOf(b->first);
    if (depthA != depthB) return depthA > depthB;
    return a->second.lastRecord > b->second.lastRecord;
  });
  return order;
}

bool RecordedFolders::stayedOnce(const std::string& folder) {
  const auto found = folders_.find(folder);
  if (found == folders_.end() || !found->second.stayed || found->second.asked) return false;
  found->second.asked = true;
  return true;
}

}  // namespace vlq
