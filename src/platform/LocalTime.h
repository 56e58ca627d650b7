#pragma once
// A moment in the machine's local time; moments compare in time order.

#include <compare>

namespace vlq {

struct LocalTime {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
  friend auto operator<=>(const LocalTime&, const LocalTime&) = default;
};

}  // namespace vlq
