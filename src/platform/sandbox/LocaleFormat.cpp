/*
 * Formats dates, times and numbers by the pictures and the separator given at construction. The
 * date and time methods pass their picture to one scanner, which splits it into quoted text and
 * runs of equal characters, and asks for each run whether it is a field. The general date and the
 * digit grouping are left to shared helpers.
 */
#include "platform/sandbox/LocaleFormat.h"

#include "platform/LocaleTexts.h"

namespace vlq::sandbox {

namespace {

// Pads with zeros to the width but never cuts: 7 in width 2 gives 07, and 12 in width 1 stays 12.
std::string digits(int number, std::size_t width) {
  std::string text = std::to_string(number);
  if (text.size() < width) text.insert(0, width - text.size(), '0');
  return text;
}

// The text of one run of a picture letter, or none when the letter is no field.
bool field(char letter, std::size_t count, const LocalTime& t, std::string& out) {
  // Hours 0 and 12 both show as 12, and 13 shows as 1.
  const int hour12 = t.hour % 12 == 0 ? 12 : t.hour % 12;
  switch (letter) {
    case 'd':
      out += digits(t.day, count >= 2 ? 2 : 1);
      return true;
    case 'M':
      out += digits(t.month, count >= 2 ? 2 : 1);
      return true;
    case 'y':
      // The year 1905 gives 5 for y, 05 for yy and 1905 for three letters or more.
      if (count >= 3)
        out += digits(t.year, 4);
      else
        out += digits(t.year % 100, count);
      return true;
    case 'H':
      out += digits(t.hour, count >= 2 ? 2 : 1);
      return true;
    case 'h':
      out += digits(hour12, count >= 2 ? 2 : 1);
      return true;
    case 'm':
      out += digits(t.minute, count >= 2 ? 2 : 1);
      return true;
    case 's':
      out += digits(t.second, count >= 2 ? 2 : 1);
      return true;
    case 't':
      return true;  // the Italian locale has no AM and PM designators
    default:
      return false;
  }
}

std::string formatted(const std::string& picture, const LocalTime& t) {
  std::string out;
  for (std::size_t i = 0; i < picture.size();) {
    const char c = picture[i];
    // A quote followed at once by another gives one quote; otherwise the text up to the next quote
    // is copied unread, or up to the picture's end when none follows.
    if (c == '\'') {
      ++i;
      if (i < picture.size() && picture[i] == '\'') {
        out += '\'';
        ++i;
        continue;
      }
      while (i < picture.size() && picture[i] != '\'') out += picture[i++];
      ++i;
      continue;
    }
    std::size_t count = 1;
    while (i + count < picture.size() && picture[i + count] == c) ++count;
    std::string text;
    // A run that is no field is copied at its full length. On 5 March 1999, dd/MM/yyyy gives
    // 05/03/1999.
    if (field(c, count, t, text))
      out += text;
    else
      out.append(count, c);
    i += count;
  }
  return out;
}

}  // namespace

LocaleFormat::LocaleFormat(std::string shortDateFormat, std::string timeFormat,
                           std::string thousandsSeparator)
    : shortDateFormat_(std::move(shortDateFormat)),
      timeFormat_(std::move(timeFormat)),
      thousandsSeparator_(std::move(thousandsSeparator)) {}

std::string LocaleFormat::date(const LocalTime& t) const {
  return formatted(shortDateFormat_, t);
}

std::string LocaleFormat::time(const LocalTime& t) const {
  return formatted(timeFormat_, t);
}

std::string LocaleFormat::generalDate(const LocalTime& t) const {
  return generalDateText(
      t, [&] { return date(t); }, [&] { return time(t); });
}

std::string LocaleFormat::groupedDigits(uint64_t number) const {
  return groupDigits(number, thousandsSeparator_);
}

}  // namespace vlq::sandbox
