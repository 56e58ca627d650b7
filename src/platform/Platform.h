#pragma once
// Everything a program run asks of the machine, bundled and handed to the program.

#include "platform/FileSystem.h"
#include "platform/Registry.h"
#include "platform/Shell.h"
#include "platform/System.h"

namespace vlq {

struct Platform {
  Registry& registry;
  FileSystem& fileSystem;
  System& system;
  Shell& shell;
};

}  // namespace vlq
