#pragma once
// The sources of the copies to come, read on a thread of their own while the copies before them
// are written (FileSystem::readAhead): each costs an open, a read and a close, which then no longer
// stand in the copying's way. The reader reads the source of a name, at most kAhead sources
// before the copy that takes it; it answers none for a source it leaves to its copy (a long one, or
// one that cannot be read), which reads it itself and reports its failure. Each side wakes the
// other only when it waits for it, and a reader that is kAhead before the copies goes on when half
// of those have been taken: a wake costs a system call on each side, and one for every copy would
// take back much of what the reading ahead saves.

#include <algorithm>
#include <condition_variable>
#include <cstddef>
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

  // The sources by the names their copies give (paths as the list has them), in their order.
  ReadAhead(std::vector<std::string> names, Reader read)
      : names_(std::move(names)),
        entries_(names_.size()),
        read_(std::move(read)),
        reader_([this](const std::stop_token& stop) { readAll(stop); }) {}
  ReadAhead(const ReadAhead&) = delete;
  ReadAhead& operator=(const ReadAhead&) = delete;

  // The source of that name when the rest of the list names it: those before it are dropped, and
  // it is waited for. None when the rest of the list does not name it, or when it was left to its
  // copy.
  std::optional<Source> take(const std::string& name) {
    std::unique_lock lock(mutex_);
    const auto named =
        std::find(names_.begin() + static_cast<std::ptrdiff_t>(next_), names_.end(), name);
    if (named == names_.end()) return std::nullopt;
    const auto at = static_cast<std::size_t>(named - names_.begin());
    for (; next_ < at; ++next_) entries_[next_] = Entry{};  // dropped: their bytes are freed
    wakeReader();
    if (!entries_[at].read) {
      awaited_ = at;
      arrived_.wait(lock, [&] { return entries_[at].read; });
      awaited_ = kNone;
    }
    Entry entry = std::exchange(entries_[at], Entry{});
    next_ = at + 1;
    wakeReader();
    return std::move(entry.source);
  }

 private:
  struct Entry {
    bool read = false;
    std::optional<Source> source;  // none: left to its copy
  };

  static constexpr std::size_t kNone = std::numeric_limits<std::size_t>::max();

  // The reader waits for room, and is woken when half of what it read has been taken.
  void wakeReader() {
    if (blocked_ != kNone && blocked_ < next_ + kAhead / 2) room_.notify_one();
  }

  void readAll(const std::stop_token& stop) {
    for (std::size_t at = 0; at < names_.size(); ++at) {
      {
        std::unique_lock lock(mutex_);
        if (at >= next_ + kAhead) {
          blocked_ = at;
          const bool room = room_.wait(lock, stop, [&] { return at < next_ + kAhead / 2; });
          blocked_ = kNone;
          if (!room) return;
        }
        if (at < next_) continue;  // dropped meanwhile
      }
      std::optional<Source> source;
      try {
        source = read_(names_[at]);
      } catch (...) {
        // Left to its copy (memory that ran out, say), which meets the failure on its own thread.
      }
      std::lock_guard lock(mutex_);
      if (at < next_) continue;
      entries_[at] = Entry{true, std::move(source)};
      if (awaited_ == at) arrived_.notify_one();
    }
  }

  const std::vector<std::string> names_;
  std::vector<Entry> entries_;  // one per name
  const Reader read_;
  std::size_t next_ = 0;         // the first entry neither taken nor dropped
  std::size_t awaited_ = kNone;  // the entry its copy waits for
  std::size_t blocked_ = kNone;  // the entry the reader waits to read
  std::mutex mutex_;
  std::condition_variable arrived_;
  std::condition_variable_any room_;
  // Last: it starts once the rest is made, and is stopped and waited for before the rest goes.
  std::jthread reader_;
};

}  // namespace vlq
