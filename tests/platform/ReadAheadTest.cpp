// The reading ahead of copies' sources: each source is read once, in the list's order, at most
// kAhead before the copy that takes it; a copy of a later source drops those before it; a name the
// rest of the list does not hold, and a source left to its copy, give none. The list may come a
// few names at a time, and only what is not yet taken is held.

#include "platform/ReadAhead.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstddef>
#include <mutex>
#include <new>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace vlq::test {
namespace {

// The index of a name of that list.
std::size_t indexOf(const std::string& name) {
  return std::stoul(name.substr(name.find(' ') + 1));
}

std::vector<std::string> names(std::size_t count) {
  std::vector<std::string> list;
  for (std::size_t i = 0; i < count; ++i) list.push_back("file " + std::to_string(i));
  return list;
}

TEST(ReadAhead, EachSourceIsTakenAsItsReaderReadIt) {
  std::vector<std::size_t> read;
  std::mutex mutex;
  ReadAhead<std::string> ahead(names(6),
                               [&](const std::string& name) -> std::optional<std::string> {
                                 const std::size_t index = indexOf(name);
                                 std::lock_guard lock(mutex);
                                 read.push_back(index);
                                 if (index == 2) return std::nullopt;  // left to its copy
                                 return "bytes " + std::to_string(index);
                               });
  EXPECT_EQ(ahead.take("file 0"), "bytes 0");
  EXPECT_EQ(ahead.take("file 2"), std::nullopt);
  EXPECT_EQ(ahead.take("file 4"), "bytes 4");  // drops file 3
  EXPECT_EQ(ahead.take("file 3"), std::nullopt);
  EXPECT_EQ(ahead.take("file 1"), std::nullopt);
  EXPECT_EQ(ahead.take("other"), std::nullopt);
  EXPECT_EQ(ahead.take("file 5"), "bytes 5");
  std::lock_guard lock(mutex);
  for (std::size_t i = 1; i < read.size(); ++i) EXPECT_LT(read[i - 1], read[i]);
}

// A source the reader fails on is left to its copy, and the reading goes on.
TEST(ReadAhead, ASourceTheReaderFailsOnIsLeftToItsCopy) {
  ReadAhead<int> ahead(names(3), [](const std::string& name) -> std::optional<int> {
    const std::size_t index = indexOf(name);
    if (index == 1) throw std::bad_alloc();
    return static_cast<int>(index);
  });
  EXPECT_EQ(ahead.take("file 0"), 0);
  EXPECT_EQ(ahead.take("file 1"), std::nullopt);
  EXPECT_EQ(ahead.take("file 2"), 2);
}

// The reader keeps at most kAhead sources before the copies, and goes on as they are taken.
TEST(ReadAhead, TheReaderStaysAtMostKAheadBeforeTheCopies) {
  using Ahead = ReadAhead<std::size_t>;
  const std::size_t count = Ahead::kAhead * 3;
  std::atomic<std::size_t> highest{0};
  Ahead ahead(names(count), [&](const std::string& name) -> std::optional<std::size_t> {
    const std::size_t index = indexOf(name);
    highest = index;
    return index;
  });
  // The reader runs as far as it may, and no further.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (highest.load() < Ahead::kAhead - 1 && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_EQ(highest.load(), Ahead::kAhead - 1);
  for (std::size_t i = 0; i < count; ++i) {
    EXPECT_EQ(ahead.take("file " + std::to_string(i)), i);
    EXPECT_LE(highest.load(), i + Ahead::kAhead);
  }
}

// A reader kAhead before the copies waits until half of those are taken, then fills up again: it
// is not woken for every copy.
TEST(ReadAhead, AFullReaderGoesOnWhenHalfOfItsSourcesAreTaken) {
  using Ahead = ReadAhead<std::size_t>;
  std::atomic<std::size_t> highest{0};
  Ahead ahead(names(Ahead::kAhead * 3), [&](const std::string& name) -> std::optional<std::size_t> {
    highest = indexOf(name);
    return highest.load();
  });
  const auto settle = [&](std::size_t until) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (highest.load() < until && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  };
  settle(Ahead::kAhead - 1);
  std::size_t taken = 0;
  for (; taken < Ahead::kAhead / 2; ++taken)
    EXPECT_EQ(ahead.take("file " + std::to_string(taken)), taken);
  settle(0);
  EXPECT_EQ(highest.load(), Ahead::kAhead - 1);  // half of them taken: still waiting
  EXPECT_EQ(ahead.take("file " + std::to_string(taken)), taken);
  ++taken;
  settle(taken + Ahead::kAhead - 1);
  EXPECT_EQ(highest.load(), taken + Ahead::kAhead - 1);  // more than half: full again
}

// A list that goes before its sources are taken stops its reader.
TEST(ReadAhead, AListLeftUntakenEndsItsReading) {
  std::atomic<int> reads{0};
  {
    ReadAhead<int> ahead(names(1000), [&](const std::string&) -> std::optional<int> {
      ++reads;
      return 0;
    });
  }
  EXPECT_LE(reads.load(), static_cast<int>(ReadAhead<int>::kAhead));
}

// Names given a few at a time, as the copies go, are read as one list: a reader that has read all
// it was given goes on with the names given next.
TEST(ReadAhead, NamesGivenAFewAtATimeAreReadAsOneList) {
  const std::vector<std::string> all = names(10);
  ReadAhead<std::size_t> ahead({all[0], all[1]}, [](const std::string& name) {
    return std::optional<std::size_t>(indexOf(name));
  });
  EXPECT_EQ(ahead.take("file 0"), 0u);
  EXPECT_EQ(ahead.take("file 1"), 1u);
  EXPECT_EQ(ahead.take("file 2"), std::nullopt);  // not given yet
  ahead.add({all.begin() + 2, all.begin() + 6});
  EXPECT_EQ(ahead.take("file 3"), 3u);  // drops file 2
  ahead.add({all.begin() + 6, all.end()});
  for (std::size_t i = 4; i < all.size(); ++i) EXPECT_EQ(ahead.take(all[i]), i);
  EXPECT_EQ(ahead.pending(), 0u);
}

// A source that counts the sources alive.
struct Counted {
  static inline std::atomic<int> alive{0};
  Counted() { ++alive; }
  Counted(const Counted&) { ++alive; }
  Counted(Counted&&) noexcept { ++alive; }
  Counted& operator=(const Counted&) = default;
  Counted& operator=(Counted&&) noexcept = default;
  ~Counted() { --alive; }
};

// However long the list, what is held is the names given and not taken, and at most kAhead
// sources read: those taken or dropped are freed.
TEST(ReadAhead, WhatIsHeldIsTheWindowBeforeTheCopies) {
  using Ahead = ReadAhead<Counted>;
  const std::size_t window = Ahead::kAhead * 2, count = Ahead::kAhead * 20;
  const std::vector<std::string> all = names(count);
  int highest = 0;
  {
    Ahead ahead({all.begin(), all.begin() + window},
                [](const std::string&) { return std::optional<Counted>(Counted()); });
    std::size_t given = window;
    for (std::size_t i = 0; i < count; i += 2) {
      // Every second source is dropped by the copy of the next.
      EXPECT_TRUE(ahead.take(all[i + 1]).has_value());
      EXPECT_LE(ahead.pending(), window);
      highest = std::max(highest, Counted::alive.load());
      if (given < count && ahead.pending() <= window / 2) {
        ahead.add({all.begin() + static_cast<std::ptrdiff_t>(given),
                   all.begin() + static_cast<std::ptrdiff_t>(given + window / 2)});
        given += window / 2;
      }
    }
    EXPECT_EQ(given, count);
    EXPECT_EQ(ahead.pending(), 0u);
  }
  EXPECT_LE(highest, static_cast<int>(Ahead::kAhead));
  EXPECT_EQ(Counted::alive.load(), 0);
}

}  // namespace
}  // namespace vlq::test
