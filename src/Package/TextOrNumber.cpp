#include "Package/TextOrNumber.h"

#include "Package/DecimalNumber.h"
#include "platform/Errors.h"

namespace vlq {

std::string TextOrNumber::asText() const {
  if (const auto* number = std::get_if<double>(&value_)) return decimalText(*number);
  return std::get<std::string>(value_);
}

int32_t TextOrNumber::asInt32() const {
  if (const auto* number = std::get_if<double>(&value_)) return roundToInt32(*number);
  const auto& text = std::get<std::string>(value_);
  const auto parsed = parseDecimalTrimmed(text);
  if (!parsed) throw ConversionError("not a number: " + text);
  return roundToInt32(*parsed);
}

}  // namespace vlq
