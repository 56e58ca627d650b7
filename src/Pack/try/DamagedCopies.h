#pragma once
// vlq-pack try of a single file, beyond its rounds: two damaged copies of it, one cut short and
// one with a byte of its package changed, each started on a fresh Wine machine. Each must say
// that the file is damaged, end with exit code 4 and change nothing on the machine.

#include <filesystem>
#include <iosfwd>

namespace vlq::pack {

// package: the single file's package unpacked (its folder's name is the machines' C:\Temp\<name>);
// base: where the copies and their machines' folders go. Reports on report; true when both pass.
bool tryDamagedCopies(const std::filesystem::path& singleFile, const std::filesystem::path& package,
                      const std::filesystem::path& base, const std::filesystem::path& wineExec,
                      std::ostream& report);

}  // namespace vlq::pack
