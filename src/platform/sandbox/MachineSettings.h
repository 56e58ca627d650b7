#pragma once
// The settings file of a sandbox machine (machine.ini), a small INI file in UTF-8:
//
//   [Drives]
//   A=
//   C=drives/C
//   [System]
//   WindowsFolder=C:\WINDOWS
//   SystemFolder=C:\WINDOWS\SYSTEM
//   CodePage=1252
//   [Locale]
//   ShortDate=dd/MM/yyyy
//   Time=HH:mm:ss
//   ThousandsSeparator="."
//
// A drive's host folder is relative to the machine's folder (or absolute); a letter without a
// folder is a drive that is not ready. A value in double quotes is taken as it stands, blanks
// included. Lines beginning with ; are comments.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace vlq::sandbox {

struct DriveSetting {
  char letter = 'C';
  std::optional<std::filesystem::path> folder;  // as written, relative to the machine's folder
  friend bool operator==(const DriveSetting&, const DriveSetting&) = default;
};

struct MachineSettings {
  std::vector<DriveSetting> drives;
  std::string windowsFolder;  // code-page Windows paths, without a trailing backslash
  std::string systemFolder;
  uint32_t codePage = 1252;
  std::string shortDateFormat;  // Windows date and time pictures
  std::string timeFormat;
  std::string thousandsSeparator;

  // An Italian Windows: C: and an empty A:, C:\WINDOWS, dd/MM/yyyy HH:mm:ss, "." for thousands.
  static MachineSettings italian();

  // Throws vlq::Error for a file that cannot be read or that holds something else.
  static MachineSettings read(const std::filesystem::path& file);
  void write(const std::filesystem::path& file) const;

  friend bool operator==(const MachineSettings&, const MachineSettings&) = default;
};

}  // namespace vlq::sandbox
