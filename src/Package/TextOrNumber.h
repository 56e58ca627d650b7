#pragma once
// A value to write into the registry: a text or a number, converted as the value's type requires.

#include <concepts>
#include <cstdint>
#include <string>
#include <utility>
#include <variant>

namespace vlq {

class TextOrNumber {
 public:
  TextOrNumber(std::string text) : value_(std::move(text)) {}    // NOLINT: implicit by design
  TextOrNumber(const char* text) : value_(std::string(text)) {}  // NOLINT
  template <class Number>
  requires(std::integral<Number> || std::floating_point<Number>) TextOrNumber(Number number)
      : value_(static_cast<double>(number)) {}  // NOLINT

  bool isNumber() const { return std::holds_alternative<double>(value_); }

  // A text as it is; a number as its canonical decimal text (10 gives "10").
  std::string asText() const;
  // A number rounded to the nearest integer (halves to even); a text read as a decimal number.
  // ConversionError when the text is no number or the value does not fit 32 signed bits.
  int32_t asInt32() const;

 private:
  std::variant<std::string, double> value_;
};

}  // namespace vlq
