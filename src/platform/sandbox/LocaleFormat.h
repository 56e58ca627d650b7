#pragma once
// The machine's locale as the programs' texts use it: the general date-and-time text of a moment
// and numbers grouped by thousands.

#include <cstdint>
#include <string>

#include "platform/FileSystem.h"

namespace vlq::sandbox {

class LocaleFormat {
 public:
  // Windows date and time pictures: d dd M MM y yy yyyy, h hh H HH m mm s ss t tt, text in single
  // quotes ('' for a quote); any other character stands for itself.
  LocaleFormat(std::string shortDateFormat, std::string timeFormat, std::string thousandsSeparator);

  // The general date text: the date in the short format, a blank and the time; the date alone at
  // midnight, the time alone on the day that stands for no date (30 December 1899).
  std::string generalDate(const LocalTime& time) const;
  std::string date(const LocalTime& time) const;
  std::string time(const LocalTime& time) const;

  // A number as the picture "###,###,###" shows it: its digits grouped in threes by the
  // thousands separator, without leading zeros, so that 0 gives the empty text.
  std::string groupedDigits(uint64_t number) const;

  const std::string& thousandsSeparator() const { return thousandsSeparator_; }

 private:
  std::string shortDateFormat_;
  std::string timeFormat_;
  std::string thousandsSeparator_;
};

}  // namespace vlq::sandbox
