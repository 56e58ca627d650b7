#pragma once
// The real machine: the Windows backends of the registry, the file system, the system
// information and the shell, bundled as the Platform that a program run is handed.

#include "platform/Platform.h"
#include "platform/win32/Win32FileSystem.h"
#include "platform/win32/Win32Registry.h"
#include "platform/win32/Win32Shell.h"
#include "platform/win32/Win32System.h"

namespace vlq::win32 {

class Win32Platform {
 public:
  Win32Platform() = default;
  Win32Platform(const Win32Platform&) = delete;
  Win32Platform& operator=(const Win32Platform&) = delete;

  Platform& platform() { return platform_; }

 private:
  Win32Registry registry_;
  Win32FileSystem fileSystem_;
  Win32System system_;
  Win32Shell shell_;
  Platform platform_{registry_, fileSystem_, system_, shell_};
};

}  // namespace vlq::win32
