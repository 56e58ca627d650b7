/*
 * Answers the folder queries from strings given at construction; both go through copyFolder(), so
 * they treat the caller's buffer alike.
 */
#include "platform/sandbox/SandboxSystem.h"

#include <cstring>

namespace vlq::sandbox {

namespace {

// GetWindowsDirectoryA's rule: the length copied, or the size needed with the buffer untouched.
uint32_t copyFolder(const std::string& folder, char* buffer, uint32_t size) {
  const auto length = static_cast<uint32_t>(folder.size());
  // The size must also hold the closing zero: C:\WINDOWS has 10 characters, so a size of 11 copies
  // it and returns 10, while a size of 10 or a null buffer returns 11.
  if (!buffer || size <= length) return length + 1;
  std::memcpy(buffer, folder.c_str(), length + 1);
  return length;
}

}  // namespace

SandboxSystem::SandboxSystem(std::string windowsFolder, std::string systemFolder,
                             std::string programFolder, LocaleFormat locale)
    : windowsFolder_(std::move(windowsFolder)),
      systemFolder_(std::move(systemFolder)),
      programFolder_(std::move(programFolder)),
      locale_(std::move(locale)) {}

uint32_t SandboxSystem::getWindowsDirectory(char* buffer, uint32_t size) {
  return copyFolder(windowsFolder_, buffer, size);
}

uint32_t SandboxSystem::getSystemDirectory(char* buffer, uint32_t size) {
  return copyFolder(systemFolder_, buffer, size);
}

}  // namespace vlq::sandbox
