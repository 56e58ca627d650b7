#pragma once
// The shell: shortcuts in the start menu's folders (made, and read back), opening a document or an
// address with the program registered for it, and the restart of Windows. Nothing is ever run
// through a command interpreter.

#include <string>

namespace vlq {

class Shell {
 public:
  virtual ~Shell() = default;
  // Creates the shortcut file name + ".lnk" in linkFolder, a folder given relative to the start
  // menu's Programs folder ("" is the Programs folder itself, "Tools\\Editor" two levels below it,
  // "..\\..\\..\\WINDOWS\\Desktop" climbs out of it), making the folder and every missing level
  // first. The link starts target with arguments; its working folder is the target's folder; its
  // icon is the target's own when the target is a program (.exe), none otherwise (a document
  // such as "UnInstall.VLQUninstall" gets the icon of its file type). An existing link of that
  // name is replaced. Throws PlatformError when the link cannot be made; a link that cannot be
  // written whole leaves no file.
  virtual void createShortcut(const std::string& linkFolder, const std::string& name,
                              const std::string& target, const std::string& arguments) = 0;
  // ShellExecuteA with the open verb and a normal window; not waited for. Throws when the shell
  // refuses.
  virtual void openDocument(const std::string& target) = 0;
  // ExitWindowsEx(EWX_REBOOT, 0); the result is not examined.
  virtual void restartWindows() = 0;
  // The path of the file that the shortcut file at link starts, as the link holds it (IShellLinkA
  // loaded through IPersistFile::Load, then GetPath without resolving the link). Throws
  // PlatformError when the file is missing or is no shortcut.
  virtual std::string shortcutTarget(const std::string& link) = 0;
};

// What both backends derive alike from a shortcut's target.
namespace shortcut {

// The target's folder: the text before its last backslash, keeping the backslash of a drive's
// root (C:\), since "C:" alone names the drive's current folder.
inline std::string workingFolder(const std::string& target) {
  const std::size_t end = target.rfind('\\');
  if (end == std::string::npos) return {};
  std::string folder = target.substr(0, end);
  if (folder.size() == 2 && folder[1] == ':') folder += '\\';
  return folder;
}

// Whether the target is a program, whose own icon its shortcut shows: a name ending in .exe, in
// any case.
inline bool isProgram(const std::string& target) {
  if (target.size() < 4) return false;
  std::string extension = target.substr(target.size() - 4);
  for (char& c : extension)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return extension == ".exe";
}

}  // namespace shortcut

}  // namespace vlq
