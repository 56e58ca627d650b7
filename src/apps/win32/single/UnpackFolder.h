#pragma once
// The folder the single file unpacks into: a new one of its own under the user's temporary
// folder, vlq-setup-XXXXXXXX, with its lock file vlq-setup-XXXXXXXX.lock beside it, which the
// program holds open (others may only read it) from before the folder is made until after it is
// removed. A folder whose lock can be deleted, or has none, was left by a program that was ended
// before it could remove it: a later start removes it. When the program runs elevated, the
// folder is writable only by Administrators and SYSTEM, so that no program of the user can plant
// a file in it before setup.exe starts.

#include "apps/win32/single/Handle.h"

namespace vlq::single {

class UnpackFolder {
 public:
  // Makes the folder; made() tells whether that worked.
  UnpackFolder();
  // Removes the folder with all it holds, then the lock.
  ~UnpackFolder();
  UnpackFolder(const UnpackFolder&) = delete;
  UnpackFolder& operator=(const UnpackFolder&) = delete;

  bool made() const { return made_; }
  // The folder, with a final backslash.
  const Text& path() const { return path_; }
  // The user's temporary folder, with a final backslash.
  const Text& temporary() const { return temporary_; }

 private:
  Text temporary_, path_, lockPath_;
  Handle lock_;
  bool made_ = false;
};

// Removes the folders that ended programs left in the temporary folder.
void removeLeftFolders(const Text& temporary);

// Removes folder (with a final backslash or none) and everything in it; a link to a folder is
// removed, not followed.
bool removeTree(const Text& folder);

// Makes the folders of a relative path's parents under root (with a final backslash).
bool makeParents(const Text& root, const wchar_t* relative);

}  // namespace vlq::single
