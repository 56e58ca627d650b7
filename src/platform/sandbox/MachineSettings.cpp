/*
 * Reads and writes the settings file of a machine and supplies the defaults of an Italian one.
 * Reading goes line by line, remembers the current section, and stops with the file and line
 * number at the first thing it does not know. Windows folders and the thousands separator are held
 * in the code page and converted from and to UTF-8 at the file's edge. Drives end up sorted by
 * letter, so that settings can be compared whatever order the file had.
 */
#include "platform/sandbox/MachineSettings.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>

#include "platform/Ansi.h"
#include "platform/Errors.h"
#include "platform/sandbox/AtomicFile.h"

namespace vlq::sandbox {

namespace {

// The carriage return is among the blanks because getline leaves it at the end of a line that ends
// in CR LF.
std::string trimmed(const std::string& text) {
  const auto first = text.find_first_not_of(" \t\r");
  if (first == std::string::npos) return "";
  const auto last = text.find_last_not_of(" \t\r");
  return text.substr(first, last - first + 1);
}

// Removes one outer pair of quotes. The length test keeps a lone quote, which is both first and
// last character, as it stands.
std::string unquoted(const std::string& value) {
  if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
    return value.substr(1, value.size() - 2);
  return value;
}

// A Windows folder of the settings: drive, colon, backslash; kept without a trailing backslash.
std::string windowsFolderOf(const std::string& utf8, const std::string& where) {
  const auto ansi = utf8ToAnsi(utf8);
  if (!ansi || ansi->size() < 3 || (*ansi)[1] != ':' || (*ansi)[2] != '\\')
    throw Error(where + ": not a Windows folder: " + utf8);
  std::string folder = *ansi;
  while (folder.size() > 3 && folder.back() == '\\') folder.pop_back();
  return folder;
}

// Protects blanks at either end of a value, which reading would otherwise trim: a separator of one
// blank survives the round trip.
std::string quoted(const std::string& value) {
  return "\"" + value + "\"";
}

}  // namespace

MachineSettings MachineSettings::italian() {
  MachineSettings settings;
  // The drives stand in letter order, as read leaves them, because the comparison of settings
  // depends on the order.
  settings.drives = {{'A', std::nullopt}, {'C', std::filesystem::path("drives/C")}};
  settings.windowsFolder = "C:\\WINDOWS";
  settings.systemFolder = "C:\\WINDOWS\\SYSTEM";
  settings.codePage = 1252;
  settings.shortDateFormat = "dd/MM/yyyy";
  settings.timeFormat = "HH:mm:ss";
  settings.thousandsSeparator = ".";
  return settings;
}

MachineSettings MachineSettings::read(const std::filesystem::path& file) {
  std::ifstream in(file);
  if (!in) throw Error("cannot read the machine settings " + file.string());
  MachineSettings settings;
  std::string section, line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    const std::string where = file.string() + ":" + std::to_string(number);
    line = trimmed(line);
    // Comments are recognised only at the start of a line; a semicolon further on belongs to the
    // value.
    if (line.empty() || line.front() == ';' || line.front() == '#') continue;
    if (line.front() == '[') {
      if (line.back() != ']') throw Error(where + ": a section is [name]");
      // The section's name is not checked here. An unknown section is refused at its first
      // setting, so an empty one passes.
      section = line.substr(1, line.size() - 2);
      continue;
    }
    // The first equals sign divides the line, so a value may contain others.
    const auto equals = line.find('=');
    if (equals == std::string::npos) throw Error(where + ": expected name=value");
    const std::string name = trimmed(line.substr(0, equals));
    const std::string value = unquoted(trimmed(line.substr(equals + 1)));
    if (section == "Drives") {
      if (name.size() != 1 || !std::isalpha(static_cast<unsigned char>(name[0])))
        throw Error(where + ": a drive is one letter");
      // Letters are raised to capitals before the search for duplicates, so c= after C= is
      // refused.
      const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
      if (std::any_of(settings.drives.begin(), settings.drives.end(),
                      [&](const DriveSetting& d) { return d.letter == letter; }))
        throw Error(where + ": drive " + name + " is given twice");
      settings.drives.push_back(
          {letter, value.empty() ? std::nullopt : std::optional(std::filesystem::path(value))});
    } else if (section == "System" && name == "WindowsFolder") {
      // Unlike a drive, a folder given twice is no error: the later line replaces the earlier.
      settings.windowsFolder = windowsFolderOf(value, where);
    } else if (section == "System" && name == "SystemFolder") {
      settings.systemFolder = windowsFolderOf(value, where);
    } else if (section == "System" && name == "CodePage") {
      if (value != "1252") throw Error(where + ": the sandbox knows code page 1252 only");
      settings.codePage = 1252;
    } else if (section == "Locale" && name == "ShortDate") {
      settings.shortDateFormat = value;
    } else if (section == "Locale" && name == "Time") {
      settings.timeFormat = value;
    } else if (section == "Locale" && name == "ThousandsSeparator") {
      const auto ansi = utf8ToAnsi(value);
      if (!ansi) throw Error(where + ": the separator is not code-page text");
      settings.thousandsSeparator = *ansi;
    } else {
      throw Error(where + ": unknown setting [" + section + "] " + name);
    }
  }
  std::sort(settings.drives.begin(), settings.drives.end(),
            [](const DriveSetting& a, const DriveSetting& b) { return a.letter < b.letter; });
  // Checked once the whole file is read, since the lines may come in any order. The other settings
  // may be missing: the code page then stays 1252 and the locale texts stay empty.
  if (settings.windowsFolder.empty() || settings.systemFolder.empty())
    throw Error(file.string() + ": WindowsFolder and SystemFolder are needed");
  return settings;
}

void MachineSettings::write(const std::filesystem::path& file) const {
  // The whole text is built in memory first and handed over in one call to replace the file.
  std::ostringstream out;
  out << "; A Windows machine of the VLQ-Setup sandbox. Drive folders are relative to this\n"
         "; file's folder; a letter without a folder is a drive that is not ready.\n"
         "[Drives]\n";
  for (const DriveSetting& drive : drives)
    out << drive.letter << "=" << (drive.folder ? drive.folder->generic_string() : "") << "\n";
  out << "\n[System]\n"
      << "WindowsFolder=" << ansiToUtf8(windowsFolder) << "\n"
      << "SystemFolder=" << ansiToUtf8(systemFolder) << "\n"
      << "CodePage=" << codePage << "\n"
      << "\n[Locale]\n"
      << "ShortDate=" << quoted(shortDateFormat) << "\n"
      << "Time=" << quoted(timeFormat) << "\n"
      << "ThousandsSeparator=" << quoted(ansiToUtf8(thousandsSeparator)) << "\n";
  replaceFileAtomically(file, out.str());
}

}  // namespace vlq::sandbox
