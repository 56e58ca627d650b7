#pragma once
// The file operations that the programs use. Paths are Windows paths in the ANSI code page; names
// are compared without regard to case. Every operation that fails throws a PlatformError with the
// Windows error number of the failure.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/LocalTime.h"
#include "platform/TextFileReader.h"

namespace vlq {

// File attribute bits (FILE_ATTRIBUTE_*).
namespace fileattr {
constexpr uint32_t ReadOnly = 0x01;
constexpr uint32_t Hidden = 0x02;
constexpr uint32_t System = 0x04;
constexpr uint32_t Directory = 0x10;
constexpr uint32_t Archive = 0x20;
constexpr uint32_t Normal = 0x80;
constexpr uint32_t ReparsePoint = 0x400;
}  // namespace fileattr

// One entry of a folder listing, as the platform's find functions give it ("." and ".." included).
struct FolderEntry {
  std::string name;
  uint32_t attributes = 0;
};

// A text file open for writing. Each line is written with CR LF and reaches the file before
// writeLine returns, so that a crash loses no line already written. Closed when destroyed.
class TextFileWriter {
 public:
  virtual ~TextFileWriter() = default;
  virtual void writeLine(const std::string& line) = 0;
};

// What a caller of copyFile knows of its target and wants of the copy.
struct CopyOptions {
  // Whether the caller's own probe found the target: a target found absent is created under its
  // name without looking again (one that appeared since is not replaced: the copy fails with
  // ERROR_FILE_EXISTS); unknown, the copy looks itself.
  std::optional<bool> targetExists;
  // The copy is left writable: the source's read-only bit is not carried over.
  bool writable = false;
  // Called once, before anything is written, when the source holds kLongCopyBytes or more: a copy
  // that may take longer than the user waits for what is shown before it.
  std::function<void()> beforeLongCopy = nullptr;
  // A new target too is written whole beside it as kReplacementCopyName and then put in place
  // (one that came since is not replaced: ERROR_FILE_EXISTS), so that neither a failure nor a
  // kill part-way leaves a torn file under its name: for copies that no uninstall log names.
  bool placeWhole = false;
};

// The length from which a copy tells beforeLongCopy.
inline constexpr std::uint64_t kLongCopyBytes = 256 * 1024;

class FileSystem {
 public:
  virtual ~FileSystem() = default;

  // Creates one folder; its parent must exist (CreateDirectoryA). Fails on an existing folder.
  virtual void createFolder(const std::string& path) = 0;
  // Removes an empty folder (RemoveDirectoryA).
  virtual void removeFolder(const std::string& path) = 0;
  // Copies a file, replacing an existing target (CopyFileA with bFailIfExists false); the copy
  // keeps the source's time of last change and attributes. A copy that fails part-way (a full
  // disk, a read error) leaves the target as it was, or no file where there was none: a new target
  // is written under its own name and removed again (beside it, with placeWhole), an existing one
  // is replaced by a whole copy written beside it as kReplacementCopyName, which the next copy
  // written beside a target in that folder removes when a kill left it. A read-only target, or
  // one in use, is not replaced. Returns the length copied.
  virtual std::uint64_t copyFile(const std::string& from, const std::string& to,
                                 const CopyOptions& options = {}) = 0;
  // The sources of the copies to come, in the order of their copies. A file system may read them
  // ahead, while the copies before them are written; a source read ahead is copied as it was when
  // it was read, and one that could not be read is read by its copy, which reports the failure. A
  // copy of a source that the list names later drops those before it. A later list goes on after
  // the list (so a caller may give the sources a few at a time, as its copies go, and nothing holds
  // them all); an empty one ends the reading ahead. None is read ahead here.
  virtual void readAhead(std::vector<std::string> sources) { (void)sources; }
  // Deletes a file (DeleteFileA).
  virtual void deleteFile(const std::string& path) = 0;
  // Opens a file for reading and closes it again: false when there is no such file (or no such
  // folder), throws when it is there and cannot be opened.
  virtual bool probeRead(const std::string& path) = 0;
  // The whole content of a file.
  virtual std::string readFile(const std::string& path) = 0;
  // Opens an existing text file for reading line by line; others may read and write it meanwhile.
  virtual std::unique_ptr<TextFileReader> openTextFile(const std::string& path) = 0;
  // Creates a text file, replacing an existing one, and keeps it open for writing.
  virtual std::unique_ptr<TextFileWriter> createTextFile(const std::string& path) = 0;
  // The entries matching a pattern with the wildcards * and ? in its last component
  // (FindFirstFileA/FindNextFileA). A folder that does not exist throws; no match gives none.
  virtual std::vector<FolderEntry> findFiles(const std::string& pattern) = 0;
  // GetFileAttributesA / SetFileAttributesA.
  virtual uint32_t attributes(const std::string& path) = 0;
  virtual void setAttributes(const std::string& path, uint32_t attributes) = 0;
  // The long form of the path of an existing file or folder, each short (8.3) name replaced by
  // its long name (GetLongPathNameA).
  virtual std::string longPathName(const std::string& path) = 0;
  // The length in bytes and the time of last change of a file.
  virtual uint64_t fileLength(const std::string& path) = 0;
  virtual LocalTime lastWriteTime(const std::string& path) = 0;
  // Whether the entry at path is a link or a junction, not followed: a reparse point, or an entry
  // whose open reaches another place than its folder's. False when nothing is there; throws as
  // attributes does when the way to it cannot be looked at.
  virtual bool isLink(const std::string& path) = 0;
  // Gives a file another name on its drive, replacing an existing file of that name in one step
  // (MoveFileExA with MOVEFILE_REPLACE_EXISTING), so that the name always holds one of the two
  // whole. A read-only or used target is not replaced.
  virtual void moveFile(const std::string& from, const std::string& to) = 0;
  // The drive letters of the machine, upper case, in order, and whether a drive holds a medium.
  virtual std::vector<char> drives() = 0;
  virtual bool driveReady(char letter) = 0;
};

}  // namespace vlq
