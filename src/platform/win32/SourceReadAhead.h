#pragma once
// The sources of the copies to come, read on a thread of their own while the copies before them
// are written: each costs Windows (and Wine far more) an open, a read and a close, which then no
// longer stand in the copying's way. A source shorter than kLongCopyBytes is read whole, at most
// kAhead sources before the copy that takes it; a longer one, or one that cannot be read, is left
// to its copy, which reads it itself and reports its failure.

#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <optional>
#include <stop_token>
#include <string>
#include <thread>
#include <vector>

#include "platform/win32/WindowsApi.h"

namespace vlq::win32 {

class SourceReadAhead {
 public:
  static constexpr std::size_t kAhead = 32;

  // A source as it was read: its bytes, time and attributes.
  struct Source {
    std::string bytes;
    FILE_BASIC_INFO basic{};
  };

  explicit SourceReadAhead(std::vector<std::string> paths);
  SourceReadAhead(const SourceReadAhead&) = delete;
  SourceReadAhead& operator=(const SourceReadAhead&) = delete;

  // The source at path (the same text as in the list) when the rest of the list names it: those
  // before it are dropped, and it is waited for. None when the rest of the list does not name it,
  // or when it was left to its copy.
  std::optional<Source> take(const std::string& path);

 private:
  enum class State { Pending, Read, LeftToCopy };
  struct Entry {
    State state = State::Pending;
    Source source;
  };

  void readAll(const std::stop_token& stop);

  const std::vector<std::string> paths_;
  std::vector<Entry> entries_;  // one per path
  std::size_t next_ = 0;        // the first entry neither taken nor dropped
  std::mutex mutex_;
  std::condition_variable_any changed_;
  // Last: it starts once the rest is made, and is stopped and waited for before the rest goes.
  std::jthread reader_;
};

}  // namespace vlq::win32
