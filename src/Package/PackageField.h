#pragma once
// One field of a package file (setup.in1, Setup.f, Setup.l, setup.es, setup.r) as the field reader
// gives it, with the comparisons and conversions the readers of those files need.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vlq {

enum class FieldKind {
  Empty,   // nothing between the delimiters (blanks only)
  Text,    // a quoted field, or an unquoted one that is not a number
  Number,  // an unquoted field that reads as a decimal number
};

struct PackageField {
  FieldKind kind = FieldKind::Empty;
  // The text of the field; for a number its canonical decimal text (bare 06 gives "6", 1.50 gives
  // "1.5"); empty for an empty field.
  std::string text;
  // The value of a number; 0 for the other kinds.
  double number = 0;

  static PackageField empty() { return {}; }
  static PackageField ofText(std::string text);
  static PackageField ofNumber(double number);

  // The field's numeric value: a number's value, or the value of a text that reads as a decimal
  // number once blanks at its ends are dropped (the quoted "2"). nullopt for an empty field and for
  // any other text.
  std::optional<double> numericValue() const;

  // Equal when the field has this numeric value (the flags 1 and "1" both equal 1). An empty field
  // equals no number.
  bool equalsNumber(double value) const;
  // Equal when the field's text is this text, byte for byte; a number compares by its canonical
  // text (bare 6 and "6" equal "6", "06" does not). An empty field equals the empty text.
  bool equalsText(std::string_view value) const;

  // The field as a signed 16-bit integer, as the counts of setup.in1 are stored: an empty field
  // (or the quoted empty text "") gives 0; a number or numeric text is rounded to the nearest
  // integer (halves to even) and must lie in -32768..32767; anything else throws ConversionError.
  int16_t toInt16() const;
  // The same for a signed 32-bit integer.
  int32_t toInt32() const;
  // The field as text (see text).
  const std::string& toText() const { return text; }

  friend bool operator==(const PackageField&, const PackageField&) = default;
};

}  // namespace vlq
