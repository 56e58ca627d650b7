#include "platform/win32/Win32FileSystem.h"

#include <algorithm>
#include <span>
#include <string_view>

#include "platform/ScopeExit.h"
#include "platform/SharedNames.h"
#include "platform/win32/CriticalErrorsSilenced.h"
#include "platform/win32/FileHandle.h"
#include "platform/win32/FindHandle.h"
#include "platform/win32/LastError.h"
#include "platform/win32/Win32TextFileWriter.h"
#include "platform/win32/WindowsApi.h"

namespace vlq::win32 {

namespace {

// Opens an existing file for reading. Writers are not locked out: a file that is being written
// (the uninstall log during an install) can still be read.
// An existing file opened for reading, sharing reading and writing; not valid when it cannot be.
FileHandle openExisting(const std::string& path) {
  return FileHandle(CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
}

FileHandle openForReading(const std::string& path) {
  FileHandle file = openExisting(path);
  if (!file.valid()) throwLastError("CreateFileA", path);
  return file;
}

// A file open for reading; the lines are split by the portable reader.
class Win32TextFileReader : public TextFileReader {
 public:
  explicit Win32TextFileReader(const std::string& path)
      : path_(path), file_(openForReading(path)) {}

 protected:
  std::size_t readChunk(char* buffer, std::size_t size) override {
    DWORD got = 0;
    if (!ReadFile(file_.get(), buffer, static_cast<DWORD>(size), &got, nullptr))
      throwLastError("ReadFile", path_);
    return got;
  }

 private:
  std::string path_;
  FileHandle file_;
};

// Deletes a file, read-only or not, if it is there.
void removeFile(const std::string& path) {
  SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
  DeleteFileA(path.c_str());
}

// Creates the file at path (CREATE_NEW: an existing file is never written), writes its bytes into
// it (write) and gives it the time of last change and the attributes; a copy that fails removes
// what it made. Failures are reported as CopyFileA's, naming what.
std::uint64_t copyData(const std::string& path, LARGE_INTEGER lastWriteTime, DWORD attributes,
                       const std::function<std::uint64_t(HANDLE target)>& write,
                       const std::string& what) {
  FileHandle target(CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!target.valid()) throwLastError("CopyFileA", what);
  ScopeExit discard([&] {
    target.reset();
    removeFile(path);
  });
  const std::uint64_t written = write(target.get());
  FILE_BASIC_INFO basic{};
  basic.LastWriteTime = lastWriteTime;  // the other times 0: left as they are
  // A new file has the archive attribute alone; 0 leaves it so.
  basic.FileAttributes = attributes == FILE_ATTRIBUTE_ARCHIVE ? 0 : attributes;
  if (!SetFileInformationByHandle(target.get(), FileBasicInfo, &basic, sizeof basic))
    throwLastError("CopyFileA", what);
  if (!CloseHandle(target.release())) throwLastError("CopyFileA", what);
  discard.dismiss();
  return written;
}

// Returns the length written.
std::uint64_t writeAll(HANDLE target, std::string_view bytes, const std::string& what) {
  DWORD put = 0;
  if (!bytes.empty() &&
      !WriteFile(target, bytes.data(), static_cast<DWORD>(bytes.size()), &put, nullptr))
    throwLastError("CopyFileA", what);
  return bytes.size();
}

// Copies the rest of the open source into the target through the buffer. A disk file reads short
// only at its end: a small file costs one read, and the first read shows a long copy (the buffer
// holds at least kLongCopyBytes). Returns the length copied.
std::uint64_t streamCopy(HANDLE source, HANDLE target, std::span<char> buffer,
                         const std::function<void()>& beforeLongCopy, const std::string& what) {
  const auto chunk = static_cast<DWORD>(buffer.size());
  std::uint64_t copied = 0;
  for (DWORD got = chunk, reads = 0; got == chunk;) {
    if (!ReadFile(source, buffer.data(), chunk, &got, nullptr)) throwLastError("CopyFileA", what);
    if (reads++ == 0 && got >= kLongCopyBytes && beforeLongCopy) beforeLongCopy();
    copied += writeAll(target, {buffer.data(), got}, what);
  }
  return copied;
}

WIN32_FILE_ATTRIBUTE_DATA attributeData(const std::string& path) {
  WIN32_FILE_ATTRIBUTE_DATA data{};
  if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data))
    throwLastError("GetFileAttributesExA", path);
  return data;
}

}  // namespace

void Win32FileSystem::createFolder(const std::string& path) {
  if (!CreateDirectoryA(path.c_str(), nullptr)) throwLastError("CreateDirectoryA", path);
}

void Win32FileSystem::removeFolder(const std::string& path) {
  if (!RemoveDirectoryA(path.c_str())) throwLastError("RemoveDirectoryA", path);
}

void Win32FileSystem::readAhead(std::vector<std::string> sources) {
  if (sources.empty()) return readAhead_.reset();
  if (readAhead_) return readAhead_->add(std::move(sources));
  // Opened as a copy opens its source; none when it cannot be read or holds kLongCopyBytes or
  // more (a disk file reads short only at its end). A medium gone from its drive fails here without
  // the system's "insert a disk" box: the copy meets it itself, as without reading ahead.
  auto read = [buffer = std::vector<char>(kLongCopyBytes)](
                  const std::string& path) mutable -> std::optional<ReadSource> {
    SetThreadErrorMode(SEM_FAILCRITICALERRORS, nullptr);
    const FileHandle file(CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                      OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    ReadSource source;
    DWORD got = 0;
    if (!file.valid() ||
        !GetFileInformationByHandleEx(file.get(), FileBasicInfo, &source.basic,
                                      sizeof source.basic) ||
        !ReadFile(file.get(), buffer.data(), static_cast<DWORD>(buffer.size()), &got, nullptr) ||
        got == buffer.size())
      return std::nullopt;
    source.bytes.assign(buffer.data(), got);
    return source;
  };
  readAhead_ = std::make_unique<ReadAhead<ReadSource>>(std::move(sources), std::move(read));
}

std::uint64_t Win32FileSystem::copyFile(const std::string& from, const std::string& to,
                                        const CopyOptions& options) {
  const std::string what = from + " -> " + to;
  std::optional<ReadSource> early;
  if (readAhead_) early = readAhead_->take(from);
  FileHandle source;
  FILE_BASIC_INFO basic{};
  if (early) {
    basic = early->basic;
  } else {
    source = FileHandle(CreateFileA(from.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    if (!source.valid()) throwLastError("CopyFileA", what);
    // The source's time and attributes by its handle: GetFileInformationByHandle would also ask
    // for the volume's, which costs Wine far more than the copy of a small file.
    if (!GetFileInformationByHandleEx(source.get(), FileBasicInfo, &basic, sizeof basic))
      throwLastError("CopyFileA", what);
  }
  DWORD attributes = (basic.FileAttributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN |
                                              FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE)) |
                     FILE_ATTRIBUTE_ARCHIVE;
  if (options.writable) attributes &= ~FILE_ATTRIBUTE_READONLY;
  const auto copyTo = [&](const std::string& path) {
    return copyData(
        path, basic.LastWriteTime, attributes,
        [&](HANDLE target) {
          if (early) return writeAll(target, early->bytes, what);
          if (copyBuffer_.empty()) copyBuffer_.resize(kCopyChunk);
          return streamCopy(source.get(), target, copyBuffer_, options.beforeLongCopy, what);
        },
        what);
  };

  // The copy written beside the target as kReplacementCopyName (a copy that a kill left there goes
  // first).
  const std::size_t slash = to.find_last_of("\\/");
  const std::string temporary =
      (slash == std::string::npos ? std::string() : to.substr(0, slash + 1)) + kReplacementCopyName;
  // A target that the caller found absent is not looked at again.
  const DWORD existing =
      options.targetExists == false ? INVALID_FILE_ATTRIBUTES : GetFileAttributesA(to.c_str());
  if (existing == INVALID_FILE_ATTRIBUTES && !options.placeWhole) return copyTo(to);
  if (existing == INVALID_FILE_ATTRIBUTES) {
    // Placed whole: the name is taken only while nothing has it.
    removeFile(temporary);
    const std::uint64_t copied = copyTo(temporary);
    if (!MoveFileExA(temporary.c_str(), to.c_str(), 0)) {
      const DWORD error = GetLastError();
      removeFile(temporary);
      SetLastError(error == ERROR_ALREADY_EXISTS ? ERROR_FILE_EXISTS : error);
      throwLastError("CopyFileA", what);
    }
    return copied;
  }
  // An existing target that may not be written (read-only, in use) fails as CopyFileA would,
  // before anything is written.
  if (existing & FILE_ATTRIBUTE_READONLY) {
    SetLastError(ERROR_ACCESS_DENIED);
    throwLastError("CopyFileA", what);
  }
  {
    const FileHandle probe(CreateFileA(to.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                       OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!probe.valid()) throwLastError("CopyFileA", what);
  }
  // The copy is written beside the target, then takes its place.
  removeFile(temporary);
  const std::uint64_t copied = copyTo(temporary);
  if (!MoveFileExA(temporary.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING)) {
    const DWORD error = GetLastError();
    removeFile(temporary);
    SetLastError(error);
    throwLastError("CopyFileA", what);
  }
  return copied;
}

namespace {

// A path in lower case, as the system compares names.
std::string lowerText(std::string text) {
  if (!text.empty()) CharLowerBuffA(text.data(), static_cast<DWORD>(text.size()));
  return text;
}

// The path that an open of path reaches, links followed (GetFinalPathNameByHandleA); empty when
// it cannot be opened.
std::string finalPathOf(const std::string& path) {
  const FileHandle entry(CreateFileA(path.c_str(), 0,
                                     FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                     nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  if (!entry.valid()) return {};
  std::string reached(MAX_PATH, '\0');
  for (;;) {
    const DWORD length = GetFinalPathNameByHandleA(entry.get(), reached.data(),
                                                   static_cast<DWORD>(reached.size()), 0);
    if (length == 0) return {};
    if (length < reached.size()) return lowerText(reached.substr(0, length));
    reached.resize(length);
  }
}

}  // namespace

bool Win32FileSystem::isLink(const std::string& path) {
  std::string entry = path;
  while (entry.size() > 3 && (entry.back() == '\\' || entry.back() == '/')) entry.pop_back();
  const DWORD attributes = GetFileAttributesA(entry.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    const DWORD error = GetLastError();
    if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) return false;
    throwLastError("GetFileAttributesA", path);
  }
  if (attributes & FILE_ATTRIBUTE_REPARSE_POINT) return true;
  const std::size_t separator = entry.find_last_of("\\/");
  if (separator == std::string::npos || entry.size() <= 3) return false;
  WIN32_FIND_DATAA found{};
  const FindHandle find(FindFirstFileA(entry.c_str(), &found));
  if (!find.valid()) return false;
  const std::string folder =
      entry.substr(0, std::max<std::size_t>(separator, 2)) + (separator <= 2 ? "\\" : "");
  const std::string reached = finalPathOf(entry);
  std::string folderReached = finalPathOf(folder);
  if (reached.empty() || folderReached.empty()) return false;
  if (folderReached.back() != '\\') folderReached += '\\';
  return reached != folderReached + lowerText(found.cFileName);
}

void Win32FileSystem::moveFile(const std::string& from, const std::string& to) {
  if (!MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING))
    throwLastError("MoveFileExA", from + " to " + to);
}

void Win32FileSystem::deleteFile(const std::string& path) {
  if (!DeleteFileA(path.c_str())) throwLastError("DeleteFileA", path);
}

bool Win32FileSystem::probeRead(const std::string& path) {
  // A name that is not there is found so by its attributes, which Wine reads without its server; a
  // file that is there is opened, so that one that cannot be read fails as the open does.
  if (GetFileAttributesA(path.c_str()) == INVALID_FILE_ATTRIBUTES) {
    const DWORD error = GetLastError();
    if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) return false;
  }
  if (openExisting(path).valid()) return true;
  const DWORD error = GetLastError();
  if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) return false;
  throwLastError("CreateFileA", path);
}

std::string Win32FileSystem::readFile(const std::string& path) {
  const FileHandle file = openForReading(path);
  std::string content;
  char chunk[65536];
  for (;;) {
    DWORD got = 0;
    if (!ReadFile(file.get(), chunk, sizeof chunk, &got, nullptr)) throwLastError("ReadFile", path);
    if (got == 0) return content;
    content.append(chunk, got);
  }
}

std::unique_ptr<TextFileReader> Win32FileSystem::openTextFile(const std::string& path) {
  return std::make_unique<Win32TextFileReader>(path);
}

std::string Win32FileSystem::longPathName(const std::string& path) {
  std::string longPath(MAX_PATH, '\0');
  for (;;) {
    const DWORD length =
        GetLongPathNameA(path.c_str(), longPath.data(), static_cast<DWORD>(longPath.size()));
    if (length == 0) throwLastError("GetLongPathNameA", path);
    if (length < longPath.size()) {
      longPath.resize(length);
      return longPath;
    }
    longPath.resize(length);  // the room it needs, the NUL included
  }
}

std::unique_ptr<TextFileWriter> Win32FileSystem::createTextFile(const std::string& path) {
  return std::make_unique<Win32TextFileWriter>(path);
}

std::vector<FolderEntry> Win32FileSystem::findFiles(const std::string& pattern) {
  WIN32_FIND_DATAA data{};
  const FindHandle search(FindFirstFileA(pattern.c_str(), &data));
  std::vector<FolderEntry> entries;
  if (!search.valid()) {
    // An existing folder without a match gives no entries; any other failure (a missing
    // folder, a drive not ready) is one.
    const DWORD error = GetLastError();
    if (error == ERROR_FILE_NOT_FOUND || error == ERROR_NO_MORE_FILES) return entries;
    throwLastError("FindFirstFileA", pattern);
  }
  do {
    entries.push_back({data.cFileName, data.dwFileAttributes});
  } while (FindNextFileA(search.get(), &data));
  if (GetLastError() != ERROR_NO_MORE_FILES) throwLastError("FindNextFileA", pattern);
  return entries;
}

uint32_t Win32FileSystem::attributes(const std::string& path) {
  const DWORD attributes = GetFileAttributesA(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) throwLastError("GetFileAttributesA", path);
  return attributes;
}

void Win32FileSystem::setAttributes(const std::string& path, uint32_t attributes) {
  if (!SetFileAttributesA(path.c_str(), attributes)) throwLastError("SetFileAttributesA", path);
}

uint64_t Win32FileSystem::fileLength(const std::string& path) {
  const WIN32_FILE_ATTRIBUTE_DATA data = attributeData(path);
  return (static_cast<uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

LocalTime Win32FileSystem::lastWriteTime(const std::string& path) {
  const WIN32_FILE_ATTRIBUTE_DATA data = attributeData(path);
  FILETIME local{};
  SYSTEMTIME time{};
  if (!FileTimeToLocalFileTime(&data.ftLastWriteTime, &local) ||
      !FileTimeToSystemTime(&local, &time))
    throwLastError("FileTimeToSystemTime", path);
  return {time.wYear, time.wMonth, time.wDay, time.wHour, time.wMinute, time.wSecond};
}

std::vector<char> Win32FileSystem::drives() {
  const DWORD mask = GetLogicalDrives();
  std::vector<char> letters;
  for (int i = 0; i < 26; ++i)
    if (mask & (1u << i)) letters.push_back(static_cast<char>('A' + i));
  return letters;
}

bool Win32FileSystem::driveReady(char letter) {
  const CriticalErrorsSilenced silenced;
  const char root[] = {letter, ':', '\\', '\0'};
  return GetVolumeInformationA(root, nullptr, 0, nullptr, nullptr, nullptr, nullptr, 0) != 0;
}

}  // namespace vlq::win32
