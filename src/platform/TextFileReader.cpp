#include "platform/TextFileReader.h"

#include <algorithm>

namespace vlq {

bool TextFileReader::fill() {
  if (at_ < chunk_.size()) return true;
  if (atEnd_) return false;
  chunk_.resize(kChunk);
  const std::size_t got = readChunk(chunk_.data(), chunk_.size());
  chunk_.resize(got);
  at_ = 0;
  // A read of 0 bytes is remembered, so readChunk is not called again after the end.
  if (got == 0) atEnd_ = true;
  return got != 0;
}

bool TextFileReader::readLine(std::string& line, bool* ended, std::size_t maxLength) {
  line.clear();
  const std::size_t kept = maxLength == std::string::npos ? maxLength : maxLength + 1;
  // Appends the bytes [from, to) of the chunk, as far as the line keeps them.
  const auto keep = [&](std::size_t from, std::size_t to) {
    if (line.size() < kept) line.append(chunk_, from, std::min(to - from, kept - line.size()));
  };
  bool any = false;
  while (fill()) {
    any = true;
    const auto found = std::find_if(chunk_.begin() + static_cast<std::ptrdiff_t>(at_), chunk_.end(),
                                    [](char c) { return c == '\r' || c == '\n'; });
    if (found == chunk_.end()) {
      keep(at_, chunk_.size());
      at_ = chunk_.size();
      continue;
    }
    const auto end = static_cast<std::size_t>(found - chunk_.begin());
    keep(at_, end);
    at_ = end + 1;
    // A CR takes the LF after it with it, also when the LF begins the next chunk.
    if (chunk_[end] == '\r' && fill() && chunk_[at_] == '\n') ++at_;
    if (ended) *ended = true;
    return true;
  }
  if (ended) *ended = false;
  return any;
}

std::size_t TextReaderOfBytes::readChunk(char* buffer, std::size_t size) {
  const std::size_t count = std::min(size, bytes_.size());
  std::copy_n(bytes_.data(), count, buffer);
  bytes_.remove_prefix(count);
  return count;
}

}  // namespace vlq
