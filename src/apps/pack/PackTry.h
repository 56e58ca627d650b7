#pragma once
// vlq-pack try: a package tried end to end on fresh machines, one round for each install type it
// offers and one with every extension left out. Each round lays out a fresh machine with the
// package in C:\Temp\<name>\ (TryMachine.h: a sandbox machine for a package with the native setup,
// a Wine prefix for one with setup.exe), walks the wizard by a script (the pages that setup.in1's
// flags and counts show), installs, opens every shortcut and every association's command as the
// shell would, checks that every file of Setup.f that the round installs lies where the destination
// rule puts it, uninstalls through the system's list of programs and explains every leftover by
// the rule that keeps it (ChangeReasons). An install that ends incomplete (exit 7) fails its round
// and is compared and uninstalled all the same.

#include <filesystem>
#include <iosfwd>
#include <optional>

namespace vlq::pack {

class TryMachines;

// Tries the package in folder on machines, writing the report to report (text: what the reading
// of the machines leaves out, then per round the pages (with the file of each page's screenshot,
// where the machines take them), the changes, the leftovers with their rules, and each failure
// with its cause). The machines are made under keep (round-1, round-2, ...) and left there, with
// the screenshots in round-N/screenshots; or in a temporary folder removed at the end, the
// screenshots kept in <package's name>-screenshots/round-N of the current folder. True when every
// round passed.
bool tryPackage(const std::filesystem::path& package,
                const std::optional<std::filesystem::path>& keep, TryMachines& machines,
                std::ostream& report);

}  // namespace vlq::pack
