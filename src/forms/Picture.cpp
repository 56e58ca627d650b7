#include "forms/Picture.h"

#include "platform/Errors.h"

namespace vlq::forms {

std::string loadPicture(FileSystem& fileSystem, const std::string& path) {
  std::string bytes = fileSystem.readFile(path);
  if (pictureKind(bytes) == PictureKind::None) throw Error("invalid picture: " + path);
  return bytes;
}

}  // namespace vlq::forms
