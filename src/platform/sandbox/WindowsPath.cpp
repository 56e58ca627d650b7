#include "platform/sandbox/WindowsPath.h"

#include <algorithm>

#include "platform/Errors.h"
#include "platform/WinError.h"
#include "platform/sandbox/HostError.h"

namespace vlq::sandbox {

namespace {

bool isLetter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool isSeparator(char c) {
  return c == '\\' || c == '/';
}

// Changes ASCII letters only, so the locale has no say in drive letters and device names.
char upper(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c;
}

}  // namespace

WindowsPath WindowsPath::parse(std::string_view text, const WindowsPath& currentFolder,
                               bool wildcards) {
  // The API takes C strings: a NUL ends the path.
  text = text.substr(0, text.find('\0'));
  // The path as messages show it, made only for one.
  const auto shown = [text] {
    std::string path(text);
    std::replace(path.begin(), path.end(), '/', '\\');
    return path;
  };
  if (text.empty()) throw PlatformError(winerr::PathNotFound, "empty path");
  if (text.size() > kMaxPathLength)
    throw PlatformError(winerr::FilenameTooLong, "the path is too long: " + shown());
  if (text.size() >= 2 && isSeparator(text[0]) && isSeparator(text[1]))
    throw PlatformError(winerr::PathNotFound, "network paths do not exist here: " + shown());

  WindowsPath result;
  std::string_view rest = text;
  if (rest.size() >= 2 && rest[1] == ':' && isLetter(rest[0])) {
    result.drive = upper(rest[0]);
    rest.remove_prefix(2);
    if ((rest.empty() || !isSeparator(rest[0])) && currentFolder.drive == result.drive)
      result.components = currentFolder.components;
  } else {
    result.drive = currentFolder.drive;
    if (!isSeparator(rest[0])) result.components = currentFolder.components;
  }

  // The components between separators; the last one is what follows the last separator.
  result.components.reserve(
      result.components.size() + 1 +
      static_cast<std::size_t>(std::count_if(rest.begin(), rest.end(), isSeparator)));
  bool separated = false;
  for (bool last = false; !last;) {
    const auto end = std::find_if(rest.begin(), rest.end(), isSeparator);
    last = end == rest.end();
    std::string_view name(rest.begin(), end);
    if (last) {
      result.trailingSeparator = name.empty() && separated && !result.components.empty();
    } else {
      rest.remove_prefix(name.size() + 1);
      separated = true;
    }
    if (name.empty() || name == ".") continue;
    if (name == "..") {
      if (!result.components.empty()) result.components.pop_back();
      continue;
    }
    if (!last) {
      if (name.back() == '.') name.remove_suffix(1);
    } else {
      while (!name.empty() && (name.back() == '.' || name.back() == ' ')) name.remove_suffix(1);
      if (name.empty()) continue;
    }
    // What trimming leaves as a dot name is no name at all.
    if (name == "." || name == "..")
      throw PlatformError(winerr::InvalidName, "invalid name in " + shown());
    for (const char c : name) {
      const bool wildcard = wildcards && last && (c == '*' || c == '?');
      if (!wildcard && !isValidNameCharacter(c))
        throw PlatformError(winerr::InvalidName, "invalid name in " + shown());
    }
    result.components.emplace_back(name);
  }
  // A relative path is taken in full.
  if (result.length() > kMaxPathLength)
    throw PlatformError(winerr::FilenameTooLong, "the path is too long: " + result.text());
  return result;
}

std::string WindowsPath::device() const {
  return components.empty() ? "" : deviceName(components.back());
}

WindowsPath WindowsPath::parent() const {
  WindowsPath up = *this;
  // The parent of a root is that root, so a loop that climbs must stop at isRoot().
  if (!up.components.empty()) up.components.pop_back();
  up.trailingSeparator = false;
  return up;
}

std::size_t WindowsPath::length() const {
  // A root counts its backslash here, "C:\" being 3; otherwise each name brings its own:
  // "C:\WINDOWS\SYSTEM" is 2 + 8 + 7 = 17.
  std::size_t length = components.empty() ? 3 : 2;
  for (const auto& name : components) length += 1 + name.size();
  return length;
}

std::string WindowsPath::text() const {
  std::string out;
  out.reserve(length());
  out += drive;
  out += ':';
  if (components.empty()) out += '\\';
  for (const auto& name : components) {
    out += '\\';
    out += name;
  }
  return out;
}

}  // namespace vlq::sandbox
