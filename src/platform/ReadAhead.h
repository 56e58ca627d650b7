#pragma once
// The sources of the copies to come, read on a thread of their own while the copies before them
// are written (FileSystem::readAhead): each costs an open, a read and a close, which then no longer
// stand in the copying's way. The names come a few at a time, as the copies go (add), and only
// those not yet taken are kept: what is held is bounded by the names given ahead of the copies
// and by kAhead sources read, however long the list of copies. The reader reads the source of a
// name, at most kAhead sources before the copy that takes it; it answers none for a source it
// leaves to its copy (a long one, or one that cannot be read), which reads it itself and reports
// its failure. Each side wakes the other only when it waits for it, and a reader that is kAhead
// before the copies goes on when half of those have been taken: a wake costs a system call on each
// side, and one for every copy would take back much of what the reading ahead saves.

#include <algorithm>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <limits>
#include <mutex>
#include <optional>
#include <stop_token>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace vlq {

template <class Source>
class ReadAhead {
 public:
  static constexpr std::size_t kAhead = 32;
  using Reader = std::function<std::optional<Source>(const std::string& name)>;

  explicit ReadAhead(Reader read)
      : read_(std::move(read)), reader_([this](const std::stop_token& stop) { readAll(stop); }) {}
  // The sources by the names their copies give (paths as the list has them), in their order.
  ReadAhead(std::vector<std::string> names, Reader read) : ReadAhead(std::move(read)) {
    add(std::move(names));
  }
  ReadAhead(const ReadAhead&) = delete;
  ReadAhead& operator=(const ReadAhead&) = delete;

  // More names, after those given before.
  void add(std::vector<std::string> names) {
    std::lock_guard lock(mutex_);
    for (std::string& name : names) entries_.push_back(Entry{std::move(name), false, std::nullopt});
    wakeReader();
  }

  // The source of that name when the rest of the list names it: those before it are dropped, and
  // it is waited for. None when the rest of the list does not name it, or when it was left to its
  // copy.
  std::optional<Source> take(const std::string& name) {
    std::unique_lock lock(mutex_);
    const auto named = std::find_if(entries_.begin(), entries_.end(),
                                    [&](const Entry& entry) { return entry.name == name; });
    if (named == entries_.end()) return std::nullopt;
    // Those before it are dropped: their names and bytes are freed.
    const auto dropped = static_cast<std::size_t>(named - entries_.begin());
    entries_.erase(entries_.begin(), named);
    first_ += dropped;
    return takeFirst(lock);
  }

  // The names given and neither taken nor dropped yet.
  std::size_t pending() const {
    std::lock_guard lock(mutex_);
    return entries_.size();
  }

 private:
  struct Entry {
    std::string name;
    bool read = false;
    std::optional<Source> source;  // none: left to its copy
  };

  static constexpr std::size_t kNone = std::numeric_limits<std::size_t>::max();

  std::optional<Source> takeFirst(std::unique_lock<std::mutex>& lock) {
    wakeReader();
    if (!entries_.front().read) {
      awaited_ = first_;
      arrived_.wait(lock, [&] { return entries_.front().read; });
      awaited_ = kNone;
    }
    std::optional<Source> source = std::move(entries_.front().source);
    entries_.pop_front();
    ++first_;
    wakeReader();
    return source;
  }

  // Whether the reader, waiting to read the entry at, may go on: the entry is given, and it is
  // within kAhead of the copies; after a wait for room, within half of that, so that it is not
  // woken for every copy.
  bool mayRead(std::size_t at, bool full) const {
    return at < first_ + entries_.size() && at < first_ + (full ? kAhead / 2 : kAhead);
  }

  void wakeReader() {
    if (blocked_ != kNone && mayRead(std::max(blocked_, first_), blockedFull_)) room_.notify_one();
  }

  void readAll(const std::stop_token& stop) {
    for (std::size_t at = 0;; ++at) {
      std::string name;
      {
        std::unique_lock lock(mutex_);
        at = std::max(at, first_);  // those dropped meanwhile are not read
        if (!mayRead(at, false)) {
          blocked_ = at;
          blockedFull_ = at >= first_ + kAhead;
          const bool goOn =
              room_.wait(lock, stop, [&] { return mayRead(std::max(at, first_), blockedFull_); });
          blocked_ = kNone;
          if (!goOn) return;
          at = std::max(at, first_);
        }
        name = entries_[at - first_].name;
      }
      std::optional<Source> source;
      try {
        source = read_(name);
      } catch (...) {
        // Left to its copy (memory that ran out, say), which meets the failure on its own thread.
      }
      std::lock_guard lock(mutex_);
      if (at < first_) continue;  // dropped while it was read
      Entry& entry = entries_[at - first_];
      entry.read = true;
      entry.source = std::move(source);
      if (awaited_ == at) arrived_.notify_one();
    }
  }

  const Reader read_;
  std::deque<Entry> entries_;    // the names given and not yet taken, from first_ on
  std::size_t first_ = 0;        // the place in the list of the first entry
  std::size_t awaited_ = kNone;  // the entry its copy waits for
  std::size_t blocked_ = kNone;  // the entry the reader waits to read
  bool blockedFull_ = false;     // whether it waits for room (rather than for names)
  mutable std::mutex mutex_;
  std::condition_variable arrived_;
  std::condition_variable_any room_;
  // Last: it starts once the rest is made, and is stopped and waited for before the rest goes.
  std::jthread reader_;
};

}  // namespace vlq
