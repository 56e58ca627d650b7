#pragma once
// The file operations through kernel32's ANSI functions. A failing call throws PlatformError with
// GetLastError().

#include <memory>
#include <string>
#include <vector>

#include "platform/FileSystem.h"
#include "platform/ReadAhead.h"
#include "platform/win32/WindowsApi.h"

namespace vlq::win32 {

class Win32FileSystem : public FileSystem {
 public:
  void createFolder(const std::string& path) override;
  void removeFolder(const std::string& path) override;
  std::uint64_t copyFile(const std::string& from, const std::string& to,
                         const CopyOptions& options = {}) override;
  // Sources shorter than kLongCopyBytes are read whole on a thread of their own (ReadAhead); a
  // later list goes on after the sources given.
  void readAhead(std::vector<std::string> sources) override;
  void deleteFile(const std::string& path) override;
  bool probeRead(const std::string& path) override;
  std::string readFile(const std::string& path) override;
  std::unique_ptr<TextFileReader> openTextFile(const std::string& path) override;
  std::unique_ptr<TextFileWriter> createTextFile(const std::string& path) override;
  std::vector<FolderEntry> findFiles(const std::string& pattern) override;
  uint32_t attributes(const std::string& path) override;
  void setAttributes(const std::string& path, uint32_t attributes) override;
  std::string longPathName(const std::string& path) override;
  uint64_t fileLength(const std::string& path) override;
  LocalTime lastWriteTime(const std::string& path) override;
  std::vector<char> drives() override;
  bool driveReady(char letter) override;
  // A reparse point, or an entry whose final path is not its folder's final path and its name:
  // Wine marks a host's link to a folder as a reparse point, but not a link to a file.
  bool isLink(const std::string& path) override;
  // MoveFileExA with MOVEFILE_REPLACE_EXISTING.
  void moveFile(const std::string& from, const std::string& to) override;

 private:
  // The bytes of a copy pass through this buffer, made at the first copy. Measured under Wine on
  // a 1 GiB file, in alternation with cp (379-533 ms): 351-481 ms through 128 KiB, 353-445 ms
  // through 256 KiB, 844-1153 ms through 512 KiB and two to three times as long through 4 MiB.
  static constexpr std::size_t kCopyChunk = 256 * 1024;
  static_assert(kCopyChunk >= kLongCopyBytes, "the first read shows a long copy");
  std::vector<char> copyBuffer_;
  // A source as it was read ahead: its bytes, time and attributes.
  struct ReadSource {
    std::string bytes;
    FILE_BASIC_INFO basic{};
  };
  std::unique_ptr<ReadAhead<ReadSource>> readAhead_;
};

}  // namespace vlq::win32
