#pragma once
// Replacing a file so that it holds either its old content or the new one, never a part: the new
// content goes to a temporary file beside it, which is flushed to the disk and renamed over it.

#include <filesystem>
#include <string_view>

namespace vlq::sandbox {

// Throws vlq::Error when the new content cannot be written; the file is then left as it was.
void replaceFileAtomically(const std::filesystem::path& file, std::string_view content);

// The temporary file that replaceFileAtomically writes before the rename.
std::filesystem::path temporaryFileFor(const std::filesystem::path& file);

}  // namespace vlq::sandbox
