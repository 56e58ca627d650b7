#pragma once
// The text a number takes in captions, messages and file names: decimal, with one leading space
// when it is not negative and a leading minus sign when it is (12 -> " 12", -3 -> "-3").

#include <string>

namespace vlq {

std::string numberText(long long value);

}  // namespace vlq
