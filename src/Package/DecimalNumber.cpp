#include "Package/DecimalNumber.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <system_error>

#include "platform/Errors.h"

namespace vlq {

namespace {

bool isDigit(char c) {
  return c >= '0' && c <= '9';
}
bool isBlank(char c) {
  return c == ' ' || c == '\t';
}

// True when text has the shape of a decimal number (see parseDecimal).
bool hasNumberShape(std::string_view text) {
  std::size_t i = 0;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  std::size_t digits = 0;
  while (i < text.size() && isDigit(text[i])) ++i, ++digits;
  if (i < text.size() && text[i] == '.') {
    ++i;
    while (i < text.size() && isDigit(text[i])) ++i, ++digits;
  }
  if (digits == 0) return false;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    std::size_t exponentDigits = 0;
    while (i < text.size() && isDigit(text[i])) ++i, ++exponentDigits;
    if (exponentDigits == 0) return false;
  }
  return i == text.size();
}

double roundHalfToEven(double value) {
  const double lower = std::floor(value);
  const double fraction = value - lower;
  if (fraction < 0.5) return lower;
  if (fraction > 0.5) return lower + 1;
  return std::fmod(lower, 2.0) == 0 ? lower : lower + 1;
}

template <class Int>
Int roundToInt(double value) {
  const double rounded = roundHalfToEven(value);
  if (!(rounded >= static_cast<double>(std::numeric_limits<Int>::min()) &&
        rounded <= static_cast<double>(std::numeric_limits<Int>::max())))
    throw ConversionError("number out of range: " + decimalText(value));
  return static_cast<Int>(rounded);
}

// The number that a text of digits and exponent reads as, through the same exact conversion that
// parseDecimal uses (the Windows C library's strtod misses the nearest double now and then).
double readBack(const char* text) {
  double value = 0;
  std::from_chars(text, text + std::strlen(text), value);
  return value;
}

// The text of magnitude, read back from digits × 10^(exponent - digits + 1), as to_chars writes
// it: plain ("1.5", "0.001", "1500") where that is no longer than the exponent form ("1.5e+20",
// "1e-07"). A whole number in plain digits is written exactly (2^55 as 36028797018963968).
std::string layOut(bool negative, double magnitude, const std::string& digits, int exponent) {
  std::string plain = digits;
  if (exponent >= static_cast<int>(digits.size()) - 1) {
    char whole[320];
    std::snprintf(whole, sizeof whole, "%.0f", magnitude);
    plain = whole;
  } else if (exponent >= 0) {
    plain.insert(static_cast<std::size_t>(exponent) + 1, 1, '.');
  } else {
    plain.assign(static_cast<std::size_t>(-exponent), '0').insert(1, 1, '.');
    plain += digits;
  }
  std::string scientific = digits;
  if (digits.size() > 1) scientific.insert(1, 1, '.');
  char power[8];
  std::snprintf(power, sizeof power, "e%+03d", exponent);
  scientific += power;
  std::string text = negative ? "-" : "";
  text += plain.size() <= scientific.size() ? plain : scientific;
  return text;
}

// The shortest text that reads back as value, the one nearest to it among those (to_chars's
// choice), through the C library's correctly rounded formatting: for each count of digits, the
// value rounded to that many digits, or where that misses, its neighbour on value's other side
// (at a power of two the doubles above lie twice as far apart as those below, and the rounded
// digits may fall short below while the next ones up still read back).
std::string shortestText(double value) {
  if (std::isnan(value)) return std::signbit(value) ? "-nan" : "nan";
  if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
  const double magnitude = std::fabs(value);
  for (int count = 1; count <= 17; ++count) {
    char text[40];
    std::snprintf(text, sizeof text, "%.*e", count - 1, magnitude);
    const char* exponentText = std::strchr(text, 'e');
    int exponent = std::atoi(exponentText + 1);
    std::string digits(text, static_cast<std::size_t>(exponentText - text));
    if (digits.size() > 1) digits.erase(1, 1);  // the decimal point
    if (readBack(text) != magnitude) {
      if (readBack(text) > magnitude) continue;
      uint64_t next = std::strtoull(digits.c_str(), nullptr, 10) + 1;
      if (std::to_string(next).size() > digits.size()) next /= 10, ++exponent;
      digits = std::to_string(next);
      std::snprintf(text, sizeof text, "%se%d", digits.c_str(), exponent - count + 1);
      if (readBack(text) != magnitude) continue;
    }
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
    return layOut(std::signbit(value), magnitude, digits, exponent);
  }
  return {};  // not reached: 17 digits always read back
}

}  // namespace

std::optional<double> parseDecimal(std::string_view text) {
  if (!hasNumberShape(text)) return std::nullopt;
  // from_chars takes no leading plus sign.
  if (text.front() == '+') text.remove_prefix(1);
  double value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::optional<double> parseDecimalTrimmed(std::string_view text) {
  while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
  return parseDecimal(text);
}

std::string decimalText(double value) {
  if (value == 0) return "0";  // also -0
  if (std::trunc(value) == value && std::fabs(value) < 1e15)
    return std::to_string(static_cast<long long>(value));
  return shortestText(value);
}

int16_t roundToInt16(double value) {
  return roundToInt<int16_t>(value);
}
int32_t roundToInt32(double value) {
  return roundToInt<int32_t>(value);
}

}  // namespace vlq
