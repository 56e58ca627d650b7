#pragma once
// vlq-pack try: a package for the sandbox (with the native setup) tried end to end on fresh
// sandbox machines, one round for each install type it offers and one with every extension left
// out. Each round copies the package to C:\Temp\<name>\, walks the wizard by a script (the pages
// that setup.in1's flags and counts show), installs, opens every shortcut and every association's
// command as the shell would, uninstalls through the system's list of programs and explains every
// leftover by the rule that keeps it (ChangeReasons).

#include <filesystem>
#include <iosfwd>
#include <optional>

namespace vlq::pack {

struct TryPrograms {
  std::filesystem::path zapura;  // the native uninstaller that the machine's Zapura.exe stands for
};

// Tries the package in folder, writing the report to report (text, per round: the pages, the
// changes, the leftovers with their rules, and each failure with its cause). The machines are made
// under keep (round-1, round-2, ...) and left there, or in a temporary folder removed at the end.
// True when every round passed.
bool tryPackage(const std::filesystem::path& package,
                const std::optional<std::filesystem::path>& keep, const TryPrograms& programs,
                std::ostream& report);

}  // namespace vlq::pack
