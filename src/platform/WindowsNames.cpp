#include "platform/WindowsNames.h"

namespace vlq {

namespace {

char upper(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c;
}

}  // namespace

bool isValidNameCharacter(char c) {
  return static_cast<unsigned char>(c) >= 0x20 &&
         std::string_view("\\/:*?\"<>|").find(c) == std::string_view::npos;
}

std::string deviceName(std::string_view name) {
  // The name up to its first dot, without the blanks that end it.
  name = name.substr(0, name.find('.'));
  while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
  if (name.size() != 3 && name.size() != 4) return "";
  std::string stem;
  for (const char c : name) stem += upper(c);
  const bool numbered = stem.size() == 4 && stem[3] >= '1' && stem[3] <= '9' &&
                        (stem.starts_with("COM") || stem.starts_with("LPT"));
  if (numbered || stem == "CON" || stem == "PRN" || stem == "AUX" || stem == "NUL") return stem;
  return "";
}

std::optional<std::string> windowsNameProblem(std::string_view name) {
  if (name.empty()) return "an empty name names no file under Windows";
  if (name.size() > kMaxNameLength)
    return std::to_string(name.size()) + " characters, more than the " +
           std::to_string(kMaxNameLength) + " of a Windows file name";
  for (const char c : name) {
    if (static_cast<unsigned char>(c) < 0x20)
      return "the control character " + std::to_string(static_cast<int>(c)) +
             " cannot stand in a Windows file name";
    if (!isValidNameCharacter(c))
      return "the character '" + std::string(1, c) + "' cannot stand in a Windows file name";
  }
  if (name.back() == '.' || name.back() == ' ')
    return "a name cannot end with a dot or a blank under Windows";
  if (const std::string device = deviceName(name); !device.empty())
    return "\"" + device + "\" is a device name under Windows";
  return std::nullopt;
}

std::optional<std::string> subPathProblem(std::string_view subPath) {
  if (subPath.find(':') != std::string_view::npos) return "names a drive";
  if (!subPath.empty() && subPath.front() == '\\') return "begins at a root";
  // Every level between separators, the first and the last too.
  std::string levels(1, '\\');
  levels.append(subPath).push_back('\\');
  if (levels.find("\\..\\") != std::string::npos) return "climbs out with a \"..\" level";
  return std::nullopt;
}

}  // namespace vlq
