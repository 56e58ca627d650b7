#pragma once
// Checks of texts that setup hands to Windows: code page 1252 text, and (from the platform's
// rules) names Windows can hold.

#include <optional>
#include <string>
#include <string_view>

#include "platform/WindowsNames.h"  // windowsNameProblem, subPathProblem

namespace vlq::pack {

// What is wrong with a text meant as code page 1252: a byte the code page leaves undefined, or a
// run of bytes that reads as UTF-8 (which Windows shows as two or three other characters).
std::optional<std::string> codePageProblem(std::string_view text);

}  // namespace vlq::pack
