#pragma once
// Decimal numbers as the package files and the registry writes give them: reading a text as a
// number, the canonical text of a number, and the conversions to the integer widths the installer
// stores. Fractions are rounded to the nearest integer, halves to the even neighbour (2.5 -> 2,
// 3.5 -> 4), as Windows' own integer conversions do.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vlq {

// The value of a text that is one decimal number: an optional sign, digits with an optional
// fraction (".5" and "5." count), an optional exponent ("1e3", "2E-1"). Nothing else may stand in
// the text, not even blanks. nullopt when it is no such number or its value overflows a double.
std::optional<double> parseDecimal(std::string_view text);

// parseDecimal after dropping blanks (space, tab) at both ends: how a text field is read as a
// number (" 12" is 12).
std::optional<double> parseDecimalTrimmed(std::string_view text);

// The canonical text of a number: a whole number below 10^15 in plain digits ("6", "-3", "0"),
// any other the shortest text that reads back as the same double ("1.5", "1e+20").
std::string decimalText(double value);

// The number rounded to the nearest integer (halves to even); ConversionError when the result does
// not fit the width.
int16_t roundToInt16(double value);
int32_t roundToInt32(double value);

}  // namespace vlq
