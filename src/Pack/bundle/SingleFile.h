#pragma once
// A package folder carried inside one Windows program: the unpacking program (the Windows build's
// vlq-single.exe) followed by the package's files, compressed with zlib, and a trailer with their
// SHA-256 digest (layout: Package/SingleFileLayout.h). The same bytes for the same program and
// folder: the files in the order of their paths, no times.

#include <filesystem>
#include <string>

namespace vlq::pack {

// Writes file: the program's bytes (stub), then every file under package, and programName (UTF-8)
// for the unpacking program's titles. Throws vlq::Error naming what could not be read or written.
void writeSingleFile(const std::filesystem::path& stub, const std::filesystem::path& package,
                     const std::string& programName, const std::filesystem::path& file);

// What a single file carries, checked against its digest.
struct SingleFileContents {
  std::string programName;
  std::size_t fileCount = 0;
};

// Whether file ends as a single file does (a trailer where the PE headers say its bytes end),
// whatever its digest says.
bool isSingleFile(const std::filesystem::path& file);

// Checks file against its digest and writes its files into folder (made when missing). Throws
// vlq::Error for a file that is no single file, cut short or damaged.
SingleFileContents unpackSingleFile(const std::filesystem::path& file,
                                    const std::filesystem::path& folder);

}  // namespace vlq::pack
