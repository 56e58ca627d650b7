#pragma once
// Loading a picture for an image box: the file's bytes when they are a picture of a kind that the
// platform's picture loader reads (BMP, JPEG, GIF, icon, metafile); otherwise an error, as the
// platform's loader raises one. A BMP file counts only when it is whole: its header's size of the
// picture fits the file's length.

#include <string>

#include "platform/FileSystem.h"

namespace vlq::forms {

enum class PictureKind { None, Bitmap, Jpeg, Gif, Icon, Metafile };

PictureKind pictureKind(const std::string& bytes);

// Reads path and checks that it holds a picture; throws vlq::Error when it does not.
std::string loadPicture(FileSystem& fileSystem, const std::string& path);

}  // namespace vlq::forms
