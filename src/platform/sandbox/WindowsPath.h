#pragma once
// A Windows path taken apart as Windows reads it: a drive letter and the components from its
// root. Backslashes and slashes separate; "." is dropped and ".." goes up one level but never above
// the root; a path without a drive, or with a drive and no backslash after it, is taken from the
// current folder. As Windows does, each component but the last loses one trailing dot, and the last
// loses all its trailing dots and blanks. As the ANSI file functions take them, a path holds fewer
// than MAX_PATH (260) characters, both as given and in full; and a last component that is a
// device name (CON, PRN, AUX, NUL, COM1 to COM9, LPT1 to LPT9, in any case, with or without an
// extension: "aux.txt") names that device, in whatever folder it stands.

#include <string>
#include <string_view>
#include <vector>

#include "platform/WindowsNames.h"

namespace vlq::sandbox {

struct WindowsPath {
  char drive = 'C';                     // upper case
  std::vector<std::string> components;  // code-page names
  bool trailingSeparator = false;       // the text ended in a separator after a component

  // Throws PlatformError: PathNotFound for an empty path or a network path, InvalidName for a
  // component with a character that names cannot hold (<>:"|?* and the control characters; the
  // wildcards * and ? are let through in the last component when wildcards is true),
  // FilenameTooLong for a path of MAX_PATH characters or more.
  static WindowsPath parse(std::string_view text, const WindowsPath& currentFolder,
                           bool wildcards = false);

  bool isRoot() const { return components.empty(); }
  // The device that the last component names ("CON", "NUL", "COM1", ...), or an empty text.
  std::string device() const;
  WindowsPath parent() const;
  // "C:\WINDOWS\SYSTEM", "C:\" for a root.
  std::string text() const;
  // The length of text().
  std::size_t length() const;
};

}  // namespace vlq::sandbox
