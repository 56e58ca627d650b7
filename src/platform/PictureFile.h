#pragma once
// The kinds of picture file that the platform's picture loader reads (BMP, JPEG, GIF, icon,
// metafile), told from a file's bytes. A BMP file counts only when it is whole: its headers, colour
// table and rows at the size its header claims lie inside the file.

#include <string>

namespace vlq {

enum class PictureKind { None, Bitmap, Jpeg, Gif, Icon, Metafile };

PictureKind pictureKind(const std::string& bytes);

}  // namespace vlq
