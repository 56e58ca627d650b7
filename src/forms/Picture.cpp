#include "forms/Picture.h"

#include "platform/Errors.h"

namespace vlq::forms {

PictureKind pictureKind(const std::string& b) {
  const auto at = [&](std::size_t i) { return static_cast<unsigned char>(b[i]); };
  if (b.size() >= 26 && b[0] == 'B' && b[1] == 'M') return PictureKind::Bitmap;
  if (b.size() >= 4 && at(0) == 0xFF && at(1) == 0xD8 && at(2) == 0xFF) return PictureKind::Jpeg;
  if (b.size() >= 13 && (b.compare(0, 6, "GIF87a") == 0 || b.compare(0, 6, "GIF89a") == 0))
    return PictureKind::Gif;
  if (b.size() >= 22 && at(0) == 0 && at(1) == 0 && at(2) == 1 && at(3) == 0)
    return PictureKind::Icon;
  if (b.size() >= 22 && at(0) == 0xD7 && at(1) == 0xCD && at(2) == 0xC6 && at(3) == 0x9A)
    return PictureKind::Metafile;
  return PictureKind::None;
}

std::string loadPicture(FileSystem& fileSystem, const std::string& path) {
  std::string bytes = fileSystem.readFile(path);
  if (pictureKind(bytes) == PictureKind::None) throw Error("invalid picture: " + path);
  return bytes;
}

}  // namespace vlq::forms
