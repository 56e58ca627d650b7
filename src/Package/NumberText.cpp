#include "Package/NumberText.h"

namespace vlq {

std::string numberText(long long value) {
  const std::string digits = std::to_string(value);
  return value < 0 ? digits : " " + digits;
}

}  // namespace vlq
