#include "platform/sandbox/WindowsPath.h"

#include <cstring>

#include "platform/Errors.h"
#include "platform/WinError.h"

namespace vlq::sandbox {

namespace {

bool isLetter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

char upper(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c;
}

}  // namespace

bool isValidNameCharacter(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return byte >= 0x20 && std::strchr("<>:\"|?*\\/", c) == nullptr;
}

WindowsPath WindowsPath::parse(std::string_view text, const WindowsPath& currentFolder,
                               bool wildcards) {
  // The API takes C strings: a NUL ends the path.
  text = text.substr(0, text.find('\0'));
  if (text.empty()) throw PlatformError(winerr::PathNotFound, "empty path");
  std::string path(text);
  for (char& c : path)
    if (c == '/') c = '\\';
  if (path.starts_with("\\\\"))
    throw PlatformError(winerr::PathNotFound, "network paths do not exist here: " + path);

  WindowsPath result;
  std::string_view rest = path;
  if (rest.size() >= 2 && rest[1] == ':' && isLetter(rest[0])) {
    result.drive = upper(rest[0]);
    rest.remove_prefix(2);
    if ((rest.empty() || rest[0] != '\\') && currentFolder.drive == result.drive)
      result.components = currentFolder.components;
  } else {
    result.drive = currentFolder.drive;
    if (rest[0] != '\\') result.components = currentFolder.components;
  }

  std::vector<std::string_view> raw;
  while (true) {
    const std::size_t end = rest.find('\\');
    raw.push_back(rest.substr(0, end));
    if (end == std::string_view::npos) break;
    rest.remove_prefix(end + 1);
  }
  for (std::size_t i = 0; i < raw.size(); ++i) {
    std::string name(raw[i]);
    const bool last = i + 1 == raw.size();
    if (name.empty() || name == ".") continue;
    if (name == "..") {
      if (!result.components.empty()) result.components.pop_back();
      continue;
    }
    if (!last) {
      if (name.back() == '.') name.pop_back();
    } else {
      while (!name.empty() && (name.back() == '.' || name.back() == ' ')) name.pop_back();
      if (name.empty()) continue;
    }
    // What trimming leaves as a dot name is no name at all.
    if (name == "." || name == "..")
      throw PlatformError(winerr::InvalidName, "invalid name in " + path);
    for (const char c : name) {
      const bool wildcard = wildcards && last && (c == '*' || c == '?');
      if (!wildcard && !isValidNameCharacter(c))
        throw PlatformError(winerr::InvalidName, "invalid name in " + path);
    }
    result.components.push_back(std::move(name));
  }
  result.trailingSeparator = !raw.back().size() && raw.size() > 1 && !result.components.empty();
  return result;
}

WindowsPath WindowsPath::parent() const {
  WindowsPath up = *this;
  if (!up.components.empty()) up.components.pop_back();
  up.trailingSeparator = false;
  return up;
}

std::string WindowsPath::text() const {
  std::string out{drive, ':'};
  if (components.empty()) return out + "\\";
  for (const auto& name : components) out += "\\" + name;
  return out;
}

}  // namespace vlq::sandbox
