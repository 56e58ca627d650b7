#pragma once
// Whole host files read and written by vlq-pack: a package's files, a description's sources, the
// scripts, transcripts, exports and registry files of try's rounds.

#include <filesystem>
#include <string>

namespace vlq::pack {

// Throw vlq::Error naming the file when it cannot be read or written.
std::string readHostFile(const std::filesystem::path& path);
void writeHostFile(const std::filesystem::path& path, const std::string& bytes);

}  // namespace vlq::pack
