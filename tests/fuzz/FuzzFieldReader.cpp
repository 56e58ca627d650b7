// Reads every field of the input until the end-of-file test says the end. Each read must consume
// input, the fields can hold no more text than the input, a number's text reads back as the same
// number, and what is left after the end-of-file test reads only as empty fields.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "Package/DecimalNumber.h"
#include "Package/PackageFieldReader.h"
#include "platform/Errors.h"

namespace {

void require(bool condition) {
  if (!condition) std::abort();
}

void useConversions(const vlq::PackageField& field) {
  try {
    field.toInt16();
  } catch (const vlq::ConversionError&) {
  }
  try {
    field.toInt32();
  } catch (const vlq::ConversionError&) {
  }
  require(field.equalsText(field.toText()));
  if (field.kind == vlq::FieldKind::Number) require(field.equalsNumber(field.number));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  vlq::PackageFieldReader reader(std::string(reinterpret_cast<const char*>(data), size));
  std::size_t fields = 0;
  std::size_t textBytes = 0;
  while (!reader.atEnd()) {
    const std::size_t before = reader.position();
    const vlq::PackageField field = reader.read();
    require(reader.position() > before && reader.position() <= size);
    ++fields;
    if (field.kind == vlq::FieldKind::Number) {
      require(field.text.size() <= 32);
      require(vlq::parseDecimal(field.text) == field.number);
    } else {
      textBytes += field.text.size();
    }
    require(field.kind != vlq::FieldKind::Empty || field.text.empty());
    useConversions(field);
  }
  require(fields <= size);
  require(textBytes <= size);

  // Only blanks and line ends are left: they read as empty fields until the end of the file.
  for (;;) {
    try {
      require(reader.read().kind == vlq::FieldKind::Empty);
    } catch (const vlq::EndOfFileError&) {
      break;
    }
  }
  require(reader.position() == size);
  return 0;
}
