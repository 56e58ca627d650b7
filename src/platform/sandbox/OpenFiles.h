#pragma once
// The host files that the machine's text writers hold open. As Windows shares a file open for
// writing with readers only, such a file may be read but neither replaced nor deleted.

#include <sys/types.h>

#include <set>
#include <utility>

namespace vlq::sandbox {

class OpenFiles {
 public:
  using Id = std::pair<dev_t, ino_t>;

  void add(Id id) { ids_.insert(id); }
  void remove(Id id) {
    const auto at = ids_.find(id);
    if (at != ids_.end()) ids_.erase(at);
  }
  bool contains(Id id) const { return ids_.count(id) != 0; }

 private:
  std::multiset<Id> ids_;
};

}  // namespace vlq::sandbox
