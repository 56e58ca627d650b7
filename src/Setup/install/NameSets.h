#pragma once
// The sets of names the copying stage keeps to spare itself steps, each in a fixed size however
// many records the file list holds. A set that would pass its size is emptied, and what it spared
// is done again (a folder level tried, a target probed), which gives the same result.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

namespace vlq {

// At most this many names in a set of folders.
inline constexpr std::size_t kMaxFoldersKept = 4096;

// Inserts the name; true when it was not there. A full set is emptied first.
inline bool insertKept(std::unordered_set<std::string>& set, std::string name) {
  if (set.size() >= kMaxFoldersKept && set.count(name) == 0) set.clear();
  return set.insert(std::move(name)).second;
}

// The names given so far, in 1 MiB: insert tells a name given for the first time for certain,
// and may take a name never given for one given before (in about one of 200,000 at 100,000
// names, one of 50 at a million), never the other way. A caller that takes "maybe given" for
// "given" does what it would do without the set.
class MaybeGivenNames {
 public:
  // True when the name was certainly not given before; it is given now either way.
  bool insert(std::string_view name) {
    // FNV-1a, then the finaliser of SplitMix64 for a second, independent-looking hash.
    std::uint64_t first = 14695981039346656037ull;
    for (const char c : name) first = (first ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    std::uint64_t second = first;
    second = (second ^ (second >> 30)) * 0xbf58476d1ce4e5b9ull;
    second = (second ^ (second >> 27)) * 0x94d049bb133111ebull;
    second = (second ^ (second >> 31)) | 1;
    bool fresh = false;
    for (std::uint64_t i = 0; i < kHashes; ++i) {
      const std::uint64_t bit = (first + i * second) % kBits;
      std::uint64_t& word = bits_[static_cast<std::size_t>(bit / 64)];
      const std::uint64_t mask = std::uint64_t{1} << (bit % 64);
      if (!(word & mask)) fresh = true;
      word |= mask;
    }
    return fresh;
  }

 private:
  static constexpr std::uint64_t kBits = std::uint64_t{1} << 23;
  static constexpr std::uint64_t kHashes = 4;
  // Zero pages that the system hands out as they are first written.
  std::vector<std::uint64_t> bits_ = std::vector<std::uint64_t>(kBits / 64);
};

}  // namespace vlq
