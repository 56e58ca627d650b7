#pragma once
// The drive list and the folder list, which read the machine's drives and folders.

#include <string>
#include <vector>

#include "forms/Control.h"
#include "platform/FileSystem.h"

namespace vlq::forms {

// A drop-down of the machine's drives. drive() is the chosen drive as "c:" (lower-case letter and
// colon). Choosing another drive raises Change; the drive's medium is not checked here.
class DriveList : public Control {
 public:
  DriveList(Container& parent, std::string name, FileSystem& fileSystem, int index = -1)
      : Control(parent, ControlKind::DriveList, std::move(name), index), fileSystem_(fileSystem) {
    backColor = kWhite;
  }
  // The drives offered, each as "c:".
  std::vector<std::string> drives() const;
  const std::string& drive() const { return drive_; }
  // Accepts "c", "c:", "C:\" or a longer path on the drive; an unknown letter throws.
  void setDrive(const std::string& drive);
  // The drive the list opens with (that of the current folder), set without raising Change.
  void open(const std::string& drive);

 private:
  FileSystem& fileSystem_;
  std::string drive_ = "c:";
};

// The classic folder list: the levels of the current path, then the current folder's sub-folders.
// Setting a path that cannot be opened (no such folder, drive not ready) throws and changes
// nothing; a new path raises Change.
class FolderList : public Control {
 public:
  FolderList(Container& parent, std::string name, FileSystem& fileSystem, int index = -1)
      : Control(parent, ControlKind::FolderList, std::move(name), index), fileSystem_(fileSystem) {
    backColor = kWhite;
  }
  // The current folder: its full path, without a trailing backslash unless it is a drive root.
  const std::string& path() const { return path_; }
  // The path is resolved as Windows resolves it from the current folder ("..", "c:..", a path
  // without a drive); "c:" names the root of the drive.
  void setPath(const std::string& path);
  // The folder the list opens with (the current folder), set without raising Change.
  void open(const std::string& path);
  // A path as setPath keeps it: "c:" becomes "c:\", a trailing backslash is dropped except after a
  // drive root.
  static std::string normalizedPath(std::string path);

  // The rows the list shows: every level of the path from the drive root down (full paths), then
  // the sub-folders of the current folder (full paths), hidden and system folders left out.
  struct Row {
    std::string path;
    std::string label;  // what the row shows: "c:\" for the root, else the folder's own name
    int level = 0;      // indentation; the current folder is the last level
    bool isLevel = true;
  };
  std::vector<Row> rows() const;

 private:
  FileSystem& fileSystem_;
  std::string path_ = "c:\\";
};

}  // namespace vlq::forms
