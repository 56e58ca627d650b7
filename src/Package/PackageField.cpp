#include "Package/PackageField.h"

#include <utility>

#include "Package/DecimalNumber.h"
#include "platform/Errors.h"

namespace vlq {

namespace {

double requireNumber(const PackageField& field) {
  const auto value = field.numericValue();
  if (!value) throw ConversionError("not a number: " + field.text);
  return *value;
}

}  // namespace

PackageField PackageField::ofText(std::string text) {
  PackageField field;
  field.kind = FieldKind::Text;
  field.text = std::move(text);
  return field;
}

PackageField PackageField::ofNumber(double number) {
  PackageField field;
  field.kind = FieldKind::Number;
  field.text = decimalText(number);
  field.number = number;
  return field;
}

std::optional<double> PackageField::numericValue() const {
  switch (kind) {
    case FieldKind::Number:
      return number;
    case FieldKind::Text:
      return parseDecimalTrimmed(text);
    case FieldKind::Empty:
      break;
  }
  return std::nullopt;
}

bool PackageField::equalsNumber(double value) const {
  const auto own = numericValue();
  return own && *own == value;
}

bool PackageField::equalsText(std::string_view value) const {
  return text == value;
}

int16_t PackageField::toInt16() const {
  if (text.empty()) return 0;
  return roundToInt16(requireNumber(*this));
}

int32_t PackageField::toInt32() const {
  if (text.empty()) return 0;
  return roundToInt32(requireNumber(*this));
}

}  // namespace vlq
