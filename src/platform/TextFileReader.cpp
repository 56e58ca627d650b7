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
  if (got == 0) atEnd_ = true;
  return got != 0;
}

bool TextFileReader::readLine(std::string& line, bool* ended) {
  line.clear();
  bool any = false;
  while (fill()) {
    any = true;
    const std::size_t end = chunk_.find_first_of("\r\n", at_);
    if (end == std::string::npos) {
      line.append(chunk_, at_, std::string::npos);
      at_ = chunk_.size();
      continue;
    }
    line.append(chunk_, at_, end - at_);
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
