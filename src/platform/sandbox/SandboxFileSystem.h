#pragma once
// The machine's file system on the drives' host folders. Windows' rules that the host would not
// apply are applied here: read-only files are neither written nor deleted (the tests run as the
// superuser, whom the host lets write anything), a file in use by a program of the machine (held
// open by a text writer, or a running program's image: OpenFiles.h) is neither replaced nor
// deleted, new files get the archive attribute. Attributes live in user.DOSATTRIB
// (see DosAttributes.h); read-only is also the missing write permission of a file.

#include <sys/stat.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/FileSystem.h"
#include "platform/ReadAhead.h"
#include "platform/sandbox/Descriptor.h"
#include "platform/sandbox/PathResolver.h"

namespace vlq::sandbox {

class SandboxFileSystem : public FileSystem {
 public:
  explicit SandboxFileSystem(PathResolver resolver);

  // The folder that relative paths start from (the running program's folder).
  void setCurrentFolder(const WindowsPath& folder) { currentFolder_ = folder; }
  const WindowsPath& currentFolder() const { return currentFolder_; }
  const PathResolver& resolver() const { return resolver_; }
  // Holds the file at a Windows path in use as the running program's image while this file system
  // lives, or until another is set; none when there is no such file (or the path is empty).
  void setProgramImage(const std::string& path);
  // Parses and resolves a Windows path of this machine; throws PlatformError as the operations do.
  PathResolver::Resolved resolve(const std::string& path, bool wildcards = false) const;
  // The same against the entries as the last resolve found them (PathResolver::resolveAgain).
  PathResolver::Resolved resolveAgain(const std::string& path) const;

  void createFolder(const std::string& path) override;
  void removeFolder(const std::string& path) override;
  std::uint64_t copyFile(const std::string& from, const std::string& to,
                         const CopyOptions& options = {}) override;
  // The sources are read on a thread of their own, resolved by a resolver of its own, each as a
  // copy reads it: a source that is no file, or holds kLongCopyBytes or more, is left to its copy.
  // A later list goes on after the sources given, read by the same thread and resolver.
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
  // A symbolic link of the host, which the machine never follows; throws as the operations do at
  // a link on the way to it.
  bool isLink(const std::string& path) override;
  // A file renamed, on any drive of the machine, over a target that may exist.
  void moveFile(const std::string& from, const std::string& to) override;

  // Writes a whole file at once, created or replaced by the rules of createTextFile (for the
  // machine's own files, such as the shell's shortcuts).
  void writeFile(const std::string& path, const std::string& bytes);

 private:
  // Opens the host file of a resolved path (flags as open's, with O_NOFOLLOW and O_CLOEXEC);
  // throws PlatformError when it cannot be.
  Descriptor openHost(const PathResolver::Resolved& resolved, int flags) const;
  // Opens a file to be written from its start.
  Descriptor openForWriting(PathResolver::Resolved& resolved) const;

  // The entries the read-ahead's own index holds at most.
  static constexpr std::size_t kReaderIndexEntries = std::size_t{1} << 15;
  // A source read ahead: its bytes, its look and its DOS attributes.
  struct ReadSource {
    std::string bytes;
    struct stat info {};
    std::optional<uint32_t> dos;
  };

  PathResolver resolver_;
  WindowsPath currentFolder_;
  Descriptor programImage_;
  // Last: its reader is stopped before the rest goes.
  std::unique_ptr<ReadAhead<ReadSource>> readAhead_;
};

}  // namespace vlq::sandbox
