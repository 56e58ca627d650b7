#pragma once
// The sources of the copies to come, read on a thread of their own while the copies before them
// are written (FileSystem::readAhead): each costs an open, a read and a close, which then no longer
// stand in the copying's way. The reader reads the source of a name, at most kAhead sources
// before the copy that takes it; it answers none for a source it leaves to its copy (a long one, or
// one that cannot be read), which reads it itself and reports its failure.

#include <algorithm>
#include <condition_variable>
#include <cstddef>
#include <functional>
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
    changed_.notify_all();
    changed_.wait(lock, [&] { return entries_[at].read; });
    Entry entry = std::exchange(entries_[at], Entry{});
    next_ = at + 1;
    changed_.notify_all();
    return std::move(entry.source);
  }

 private:
  struct Entry {
    bool read = false;
    std::optional<Source> source;  // none: left to its copy
  };

  void readAll(const std::stop_token& stop) {
    for (std::size_t at = 0; at < names_.size(); ++at) {
      {
        std::unique_lock lock(mutex_);
        if (!changed_.wait(lock, stop, [&] { return at < next_ + kAhead; })) return;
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
      changed_.notify_all();
    }
  }

  const std::vector<std::string> names_;
  std::vector<Entry> entries_;  // one per name
  const Reader read_;
  std::size_t next_ = 0;  // the first entry neither taken nor dropped
  std::mutex mutex_;
  std::condition_variable_any changed_;
  // Last: it starts once the rest is made, and is stopped and waited for before the rest goes.
  std::jthread reader_;
};

}  // namespace vlq
