#pragma once
// Loading a picture for an image box: the file's bytes when they are a picture of a kind that the
// platform's picture loader reads (platform/PictureFile.h); otherwise an error, as the platform's
// loader raises one.

#include <string>

#include "platform/FileSystem.h"
#include "platform/PictureFile.h"

namespace vlq::forms {

// Reads path and checks that it holds a picture; throws vlq::Error when it does not.
std::string loadPicture(FileSystem& fileSystem, const std::string& path);

}  // namespace vlq::forms
