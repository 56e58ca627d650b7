/*
 * Reads small files on a worker thread and hands them over in list order. readAll fills entries_
 * within a window that starts at next_, and take moves next_ forward, which frees passed entries
 * and lets the reader go on. Both change entries_ and next_ under mutex_ and signal through
 * changed_; paths_ is constant and read without the lock.
 */
#include "platform/win32/SourceReadAhead.h"

#include <algorithm>
#include <utility>

#include "platform/FileSystem.h"
#include "platform/win32/FileHandle.h"

namespace vlq::win32 {

namespace {

// The source whole, as the copy opens it; none when it cannot be read or holds kLongCopyBytes or
// more (a disk file reads short only at its end).
std::optional<SourceReadAhead::Source> readSmall(const std::string& path,
                                                 std::vector<char>& buffer) {
  const FileHandle file(CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
  if (!file.valid()) return std::nullopt;
  SourceReadAhead::Source source;
  if (!GetFileInformationByHandleEx(file.get(), FileBasicInfo, &source.basic, sizeof source.basic))
    return std::nullopt;
  DWORD got = 0;
  // A full buffer may mean that more follows, so a file of exactly the buffer's size is left to
  // its copy too.
  if (!ReadFile(file.get(), buffer.data(), static_cast<DWORD>(buffer.size()), &got, nullptr) ||
      got == buffer.size())
    return std::nullopt;
  source.bytes.assign(buffer.data(), got);
  return source;
}

}  // namespace

SourceReadAhead::SourceReadAhead(std::vector<std::string> paths)
    : paths_(std::move(paths)),
      entries_(paths_.size()),
      reader_([this](const std::stop_token& stop) { readAll(stop); }) {}

void SourceReadAhead::readAll(const std::stop_token& stop) {
  std::vector<char> buffer(kLongCopyBytes);
  for (std::size_t at = 0; at < paths_.size(); ++at) {
    {
      std::unique_lock lock(mutex_);
      // With next_ at 0, entries 0 to 31 may be read and entry 32 waits for a take. The wait gives
      // false only when a stop is requested while the window is full.
      if (!changed_.wait(lock, stop, [&] { return at < next_ + kAhead; })) return;
      if (at < next_) continue;  // dropped meanwhile
    }
    // Read without the lock, so that take can move on meanwhile; the result is then discarded
    // below.
    std::optional<Source> source = readSmall(paths_[at], buffer);
    std::lock_guard lock(mutex_);
    if (at < next_) continue;
    Entry& entry = entries_[at];
    entry.state = source ? State::Read : State::LeftToCopy;
    if (source) entry.source = std::move(*source);
    changed_.notify_all();
  }
}

std::optional<SourceReadAhead::Source> SourceReadAhead::take(const std::string& path) {
  std::unique_lock lock(mutex_);
  // The search starts at next_, so a path listed twice is served by its second entry the second
  // time.
  const auto named =
      std::find(paths_.begin() + static_cast<std::ptrdiff_t>(next_), paths_.end(), path);
  if (named == paths_.end()) return std::nullopt;
  const auto at = static_cast<std::size_t>(named - paths_.begin());
  for (; next_ < at; ++next_) entries_[next_] = Entry{};  // dropped: their bytes are freed
  // Wakes a reader stopped at the old window's end; without this the wait below might never
  // finish.
  changed_.notify_all();
  changed_.wait(lock, [&] { return entries_[at].state != State::Pending; });
  Entry entry = std::exchange(entries_[at], Entry{});
  next_ = at + 1;
  changed_.notify_all();
  if (entry.state != State::Read) return std::nullopt;
  return std::move(entry.source);
}

}  // namespace vlq::win32
