#pragma once
// vlq-pack try: a package tried end to end on fresh machines, one round for each install type it
// offers and one with every extension left out (TryPlan.h). Each round lays out a fresh machine
// with the package in C:\Temp\<name>\ (TryMachine.h: a sandbox machine for a package with the
// native setup, a Wine prefix for one with setup.exe), walks the wizard by a script, installs,
// opens every shortcut and every association's command as the shell would, checks the machine
// against what the package says the round installs (PackageOnMachine.h), uninstalls through the
// system's list of programs and explains every leftover by the rule that keeps it
// (ChangeReasons.h). An install that ends incomplete (exit 7) fails its round and is compared and
// uninstalled all the same. Each walked round has a twin that runs setup without a person, by its
// command line (/S and the same answers): it must make the walked round's changes and uninstall
// log line for line, end with exit code 0 (8 where the package offers a restart), and is
// uninstalled by the entry's QuietUninstallString, as an administrator's script would.

#include <filesystem>
#include <iosfwd>
#include <optional>
#include <vector>

#include "Pack/try/TryPlan.h"

namespace vlq::pack {

class TryMachines;

// The rounds of a try, from the package's settings.
using RoundPlan = std::vector<Round> (*)(const PackageSettings& settings);

// Tries the package in folder on machines, one round for each of plan's rounds (no round at all
// fails: "nothing to try"), writing the report to report (text: what the reading of the machines
// leaves out, then per round the pages (with the file of each page's screenshot, a PNG, where the
// machines take them), the changes, the leftovers with their rules, and each failure with its
// cause). With keep, each round's folder is keep/round-N, left with what a person looks at: the
// scripts, the transcripts, the screenshots, the changes (changes.txt), and the report in
// keep/report.txt; the machine itself is left too where it is small (a sandbox machine), a Wine
// prefix is not. Without keep the rounds run in a temporary folder removed at the end, the
// screenshots kept in <package's name>-screenshots/round-N of the current folder. True when every
// round passed.
bool tryPackage(const std::filesystem::path& package,
                const std::optional<std::filesystem::path>& keep, TryMachines& machines,
                std::ostream& report, RoundPlan plan = roundsOf);

}  // namespace vlq::pack
