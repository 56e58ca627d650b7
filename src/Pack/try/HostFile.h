#pragma once
// Whole host files read and written by vlq-pack try: the scripts, transcripts, exports and
// registry files of its rounds.

#include <filesystem>
#include <string>

namespace vlq::pack {

// Throw vlq::Error naming the file when it cannot be read or written.
std::string readHostFile(const std::filesystem::path& path);
void writeHostFile(const std::filesystem::path& path, const std::string& bytes);

}  // namespace vlq::pack
