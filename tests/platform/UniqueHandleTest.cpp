// The owner of every kind of handle: it closes what it holds exactly once (when it goes, is reset
// or is filled anew through put), never the invalid value, never what it gave up or handed on.

#include "platform/UniqueHandle.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace vlq::test {
namespace {

std::vector<int> closed;

void closeNumber(int handle) {
  closed.push_back(handle);
}

using Number = UniqueHandle<int, closeNumber, -1>;

class UniqueHandleTest : public ::testing::Test {
 protected:
  void SetUp() override { closed.clear(); }
};

TEST_F(UniqueHandleTest, ClosesWhatItHoldsOnceAndNeverTheInvalidValue) {
  {
    const Number none;
    EXPECT_FALSE(none);
    EXPECT_EQ(none.get(), -1);
    const Number held(7);
    EXPECT_TRUE(held.valid());
    EXPECT_EQ(held.get(), 7);
  }
  EXPECT_EQ(closed, std::vector<int>{7});
}

TEST_F(UniqueHandleTest, AMoveHandsTheHandleOnAndClosesWhatTheTargetHeld) {
  Number first(1);
  Number second(2);
  second = std::move(first);
  EXPECT_EQ(closed, std::vector<int>{2});
  EXPECT_FALSE(first);
  const Number third(std::move(second));
  EXPECT_EQ(third.get(), 1);
  EXPECT_FALSE(second);
  EXPECT_EQ(closed, std::vector<int>{2});
}

TEST_F(UniqueHandleTest, ResetAndPutCloseFirstReleaseGivesUp) {
  Number handle(3);
  handle.reset(4);
  EXPECT_EQ(closed, std::vector<int>{3});
  *handle.put() = 5;  // as an out parameter fills it
  EXPECT_EQ(closed, (std::vector<int>{3, 4}));
  EXPECT_EQ(handle.release(), 5);
  EXPECT_FALSE(handle);
  handle.reset();
  EXPECT_EQ(closed, (std::vector<int>{3, 4}));
}

TEST_F(UniqueHandleTest, APointerKindTakesAnIntegerForItsInvalidValue) {
  using Pointer = UniqueHandle<void*, [](void*) {}, -1>;
  EXPECT_EQ(Pointer::invalid(), reinterpret_cast<void*>(static_cast<std::intptr_t>(-1)));
  EXPECT_FALSE(Pointer(Pointer::invalid()));
  EXPECT_TRUE(Pointer(nullptr));
}

}  // namespace
}  // namespace vlq::test
