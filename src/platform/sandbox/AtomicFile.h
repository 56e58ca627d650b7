#pragma once
// Replacing a file so that it holds either its old content or the new one, never a part: the new
// content goes to a temporary file beside it, which is flushed to the disk and renamed over it.
// Each replacement writes a temporary file of its own name (the file's name, the process and a
// count), so that programs replacing one file at once never write into each other's.

#include <filesystem>
#include <string_view>

namespace vlq::sandbox {

// Throws vlq::Error when the new content cannot be written; the file is then left as it was.
void replaceFileAtomically(const std::filesystem::path& file, std::string_view content);

// A name for a new temporary file of a replacement of file: registry.reg.<process>-<count>.tmp.
std::filesystem::path temporaryFileFor(const std::filesystem::path& file);

// Removes the temporary files that replacements of file left when they were stopped half-way.
// Only for a caller that holds the lock under which every replacement of the file is made, since
// a replacement under way has a temporary file too.
void removeTemporaryFiles(const std::filesystem::path& file);

}  // namespace vlq::sandbox
