#pragma once
// Checks of texts that setup hands to Windows: code page 1252 text, and names Windows can hold.

#include <optional>
#include <string>
#include <string_view>

namespace vlq::pack {

// What is wrong with a text meant as code page 1252: a byte the code page leaves undefined, or a
// run of bytes that reads as UTF-8 (which Windows shows as two or three other characters).
std::optional<std::string> codePageProblem(std::string_view text);

// What keeps Windows from naming a file so: a character of \/:*?"<>| or a control character, a
// trailing dot or blank, a device name (CON, PRN, AUX, NUL, COM1-9, LPT1-9, with any extension).
std::optional<std::string> windowsNameProblem(std::string_view name);

}  // namespace vlq::pack
