#pragma once
// What an uninstall left: the paths of the records it could not carry out, the first ten kept for
// the last message, the rest counted.

#include <cstdint>
#include <string>
#include <vector>

namespace vlq {

class LeftObjects {
 public:
  static constexpr std::size_t kNamed = 10;

  void add(const std::string& path) {
    if (named_.size() < kNamed) named_.push_back(path);
    ++count_;
  }
  bool empty() const { return count_ == 0; }
  std::uint64_t count() const { return count_; }
  const std::vector<std::string>& named() const { return named_; }

  // The last message of an uninstall that left these (code-page text).
  std::string message() const;

 private:
  std::vector<std::string> named_;
  std::uint64_t count_ = 0;
};

}  // namespace vlq
