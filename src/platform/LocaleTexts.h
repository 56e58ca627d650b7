#pragma once
// How the programs' locale texts are made up, shared by the backends, which differ only in where
// the locale's formats come from.

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/LocalTime.h"

namespace vlq {

// The general date text of a moment from its date text and its time text, joined by a blank: the
// date alone at midnight, the time alone on day zero (30 December 1899), which stands for no date.
template <class DateText, class TimeText>
std::string generalDateText(const LocalTime& moment, DateText dateText, TimeText timeText) {
  const bool noDate = moment.year == 1899 && moment.month == 12 && moment.day == 30;
  const bool midnight = moment.hour == 0 && moment.minute == 0 && moment.second == 0;
  if (noDate) return timeText();
  if (midnight) return dateText();
  return dateText() + " " + timeText();
}

// The decimal digits of number grouped in threes from the right by separator, without leading
// zeros, as the picture "###,###,###" shows them: 0 gives the empty text.
inline std::string groupDigits(uint64_t number, std::string_view separator) {
  if (number == 0) return "";
  const std::string plain = std::to_string(number);
  std::string grouped;
  for (std::size_t i = 0; i < plain.size(); ++i) {
    if (i > 0 && (plain.size() - i) % 3 == 0) grouped += separator;
    grouped += plain[i];
  }
  return grouped;
}

}  // namespace vlq
