#include "platform/sandbox/SandboxFileSystem.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <memory>
#include <optional>
#include <utility>

#include "platform/Ansi.h"
#include "platform/Errors.h"
#include "platform/ScopeExit.h"
#include "platform/SharedNames.h"
#include "platform/WinError.h"
#include "platform/sandbox/Descriptor.h"
#include "platform/sandbox/DosAttributes.h"
#include "platform/sandbox/HostError.h"
#include "platform/sandbox/OpenFiles.h"
#include "platform/sandbox/SandboxTextFileWriter.h"

namespace vlq::sandbox {

namespace {

using Kind = PathResolver::Kind;
using Resolved = PathResolver::Resolved;

// The attribute bits that are stored; the directory bit follows from the entry's kind.
constexpr uint32_t kStoredBits =
    fileattr::ReadOnly | fileattr::Hidden | fileattr::System | fileattr::Archive;

// The Windows path of an entry, for messages.
std::string text(const Resolved& resolved) {
  return resolved.path.text();
}

struct stat statOf(const Resolved& resolved) {
  struct stat info {};
  if (::lstat(resolved.host.c_str(), &info) != 0)
    throwHostError(errno, "cannot look at", text(resolved));
  return info;
}

// A file of the machine open for reading; the lines are split by the portable reader.
class SandboxTextFileReader : public TextFileReader {
 public:
  SandboxTextFileReader(Descriptor fd, std::string path)
      : fd_(std::move(fd)), path_(std::move(path)) {}

 protected:
  std::size_t readChunk(char* buffer, std::size_t size) override {
    for (;;) {
      const ssize_t got = ::read(fd_.get(), buffer, size);
      if (got >= 0) return static_cast<std::size_t>(got);
      if (errno != EINTR) throwHostError(errno, "cannot read", path_);
    }
  }

 private:
  Descriptor fd_;
  std::string path_;
};

// Copies the whole of in (length bytes as it was looked at) to out: in the kernel where it can,
// else through a buffer.
void copyData(int in, int out, off_t length, const Resolved& target) {
  for (off_t left = length;;) {
    if (left == 0) return;
    const ssize_t copied =
        ::copy_file_range(in, nullptr, out, nullptr, static_cast<std::size_t>(left), 0);
    if (copied == 0) return;  // the file is shorter than it was: what there is was copied
    if (copied > 0) {
      left -= copied;
      continue;
    }
    if (errno == EINTR) continue;
    if (errno != EXDEV && errno != ENOSYS && errno != EINVAL && errno != EOPNOTSUPP)
      throwHostError(errno, "cannot write", target.path.text());
    break;  // the rest through a buffer
  }
  char buffer[65536];
  for (;;) {
    const ssize_t got = ::read(in, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) throwHostError(errno, "cannot read", text(target));
    if (got == 0) return;
    if (const int error = writeAll(out, std::string_view(buffer, static_cast<std::size_t>(got))))
      throwHostError(error, "cannot write", text(target));
  }
}

// The stored attributes of an existing entry: those in its DOSATTRIB text (a file without them is
// archive, as a file new to Windows), read-only also when the file may not be written.
uint32_t storedAttributes(std::optional<uint32_t> dos, const struct stat& info) {
  const bool folder = S_ISDIR(info.st_mode);
  uint32_t attributes = dos.value_or(folder ? 0 : fileattr::Archive) & kStoredBits;
  if (!folder && (info.st_mode & 0222) == 0) attributes |= fileattr::ReadOnly;
  return attributes;
}

uint32_t storedAttributes(const Resolved& resolved, const struct stat& info) {
  return storedAttributes(readDosAttributes(resolved.host), info);
}

uint32_t storedAttributes(const Resolved& resolved) {
  return storedAttributes(resolved, statOf(resolved));
}

uint32_t reportedAttributes(const Resolved& resolved) {
  uint32_t attributes = storedAttributes(resolved);
  if (resolved.kind == Kind::Folder) attributes |= fileattr::Directory;
  return attributes == 0 ? fileattr::Normal : attributes;
}

void storeAttributes(const Resolved& resolved, uint32_t attributes) {
  attributes &= kStoredBits;
  if (const int error = writeDosAttributes(resolved.host, attributes)) {
    if (error != ENOTSUP) throwHostError(error, "cannot set the attributes of", text(resolved));
    if (attributes & (fileattr::Hidden | fileattr::System))
      throw PlatformError(winerr::GeneralFailure,
                          "the host keeps no extended attributes for " + text(resolved));
  }
  if (resolved.kind != Kind::File) return;
  const struct stat info = statOf(resolved);
  const mode_t mode =
      (attributes & fileattr::ReadOnly) ? (info.st_mode & ~mode_t{0222}) : (info.st_mode | S_IWUSR);
  if ((mode & 07777) != (info.st_mode & 07777) && ::chmod(resolved.host.c_str(), mode & 07777) != 0)
    throwHostError(errno, "cannot set the attributes of", text(resolved));
}

// The devices that a device name reaches: NUL takes what is written and reads as empty; the
// programs have no console (CON is no handle) and the machine neither printer nor ports (the
// others are not found). Throws the error of opening any device but NUL.
void openDevice(const Resolved& resolved) {
  const std::string device = resolved.path.device();
  if (device == "NUL") return;
  throw PlatformError(device == "CON" ? winerr::InvalidHandle : winerr::FileNotFound,
                      "no such device on the machine: " + text(resolved));
}

// A device is no entry of a folder: it is neither made, removed nor deleted, nor is a copy renamed
// onto it (copyFile writes its copy beside the target).
void requireNoDevice(const Resolved& resolved) {
  if (resolved.kind != Kind::Device) return;
  openDevice(resolved);
  throw PlatformError(winerr::AccessDenied, "a device is not a file: " + text(resolved));
}

// What is written to the null device.
class NullWriter : public TextFileWriter {
 public:
  void writeLine(const std::string&) override {}
};

// A file that is to be read.
void requireReadableFile(const Resolved& resolved) {
  if (resolved.kind == Kind::Missing)
    throw PlatformError(winerr::FileNotFound, "file not found: " + text(resolved));
  if (resolved.kind == Kind::Folder)
    throw PlatformError(winerr::AccessDenied, "a folder is not a file: " + text(resolved));
  if (resolved.path.trailingSeparator)
    throw PlatformError(winerr::InvalidName, "a file name ends in a backslash: " + text(resolved));
}

[[noreturn]] void throwInUse(const Resolved& resolved, uint32_t code) {
  throw PlatformError(code, "the file is in use: " + text(resolved));
}

enum class Change { Write, Delete };

// A file that is to be replaced, deleted or created: no folder, no file in use, no read-only
// file. As on Windows, a running image is not written (a sharing violation) and not deleted
// (access denied). place is where the file is reached; info is the look at an existing file, taken
// if not given.
void requireWritableFile(const Resolved& resolved, const PathResolver::Place& place, Change change,
                         std::optional<struct stat> info = std::nullopt) {
  if (resolved.kind == Kind::Folder)
    throw PlatformError(winerr::AccessDenied, "a folder is not a file: " + text(resolved));
  if (resolved.path.trailingSeparator)
    throw PlatformError(winerr::InvalidName, "a file name ends in a backslash: " + text(resolved));
  if (resolved.kind == Kind::Missing) return;
  // The file is looked at through a descriptor of its own: its look, its use and its attributes.
  // One that cannot be opened is in no use that the machine knows, and is looked at by its name.
  const Descriptor fd(
      ::openat(place.folder, place.name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
  if (!info) {
    info.emplace();
    if ((fd ? ::fstat(fd.get(), &*info)
            : ::fstatat(place.folder, place.name.c_str(), &*info, AT_SYMLINK_NOFOLLOW)) != 0)
      throwHostError(errno, "cannot look at", text(resolved));
  }
  if (const auto use = fd ? useOf(fd.get()) : std::nullopt) {
    const bool denied = *use == FileUse::Running && change == Change::Delete;
    throwInUse(resolved, denied ? winerr::AccessDenied : winerr::SharingViolation);
  }
  const auto dos = fd ? readDosAttributes(fd.get()) : readDosAttributes(resolved.host);
  if (storedAttributes(dos, *info) & fileattr::ReadOnly)
    throw PlatformError(winerr::AccessDenied, "the file is read-only: " + text(resolved));
}

// An entry whose attributes are asked for or set.
void requireEntry(const Resolved& resolved) {
  if (resolved.kind == Kind::Missing)
    throw PlatformError(winerr::FileNotFound, "not found: " + text(resolved));
  if (resolved.kind == Kind::File && resolved.path.trailingSeparator)
    throw PlatformError(winerr::PathNotFound, "a file is not a folder: " + text(resolved));
}

// FindFirstFileA's match of one name against a pattern's last component: * any run of
// characters, ? one character, letters without regard to case; what is left of the pattern when
// the name is used up may be stars and dots only, so that "*.*" and "name.*" also match a name
// without a dot.
bool matches(std::string_view pattern, std::string_view name) {
  std::size_t p = 0, n = 0, starP = std::string_view::npos, starN = 0;
  while (n < name.size()) {
    if (p < pattern.size() && pattern[p] == '*') {
      starP = p++;
      starN = n;
    } else if (p < pattern.size() &&
               (pattern[p] == '?' || lowerAnsi(pattern[p]) == lowerAnsi(name[n]))) {
      ++p;
      ++n;
    } else if (starP != std::string_view::npos) {
      p = starP + 1;
      n = ++starN;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && (pattern[p] == '*' || pattern[p] == '.')) ++p;
  return p == pattern.size();
}

bool precedes(const std::string& a, const std::string& b) {
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return static_cast<unsigned char>(upperAnsi(x)) < static_cast<unsigned char>(upperAnsi(y));
  });
}

// Opens the host file of a path that resolver resolved (flags as open's, with O_NOFOLLOW and
// O_CLOEXEC); throws PlatformError when it cannot be.
Descriptor openResolved(const PathResolver& resolver, const Resolved& resolved, int flags) {
  const PathResolver::Place place = resolver.placeOf(resolved);
  Descriptor fd(::openat(place.folder, place.name.c_str(), flags | O_CLOEXEC | O_NOFOLLOW, 0666));
  if (!fd) throwHostError(errno, "cannot open", text(resolved));
  return fd;
}

}  // namespace

SandboxFileSystem::SandboxFileSystem(PathResolver resolver) : resolver_(std::move(resolver)) {}

void SandboxFileSystem::setProgramImage(const std::string& path) {
  programImage_.reset();
  Resolved resolved;
  try {
    if (!path.empty()) resolved = resolve(path);
  } catch (const PlatformError&) {
    return;  // no such file: nothing runs from the machine's drives
  }
  if (resolved.kind != Kind::File) return;
  Descriptor image = openHost(resolved, O_RDONLY);
  if (const int error = holdInUse(image.get(), FileUse::Running)) {
    if (error == EAGAIN) throwInUse(resolved, winerr::SharingViolation);
    throwHostError(error, "cannot run", text(resolved));
  }
  programImage_ = std::move(image);
}

PathResolver::Resolved SandboxFileSystem::resolve(const std::string& path, bool wildcards) const {
  return resolver_.resolve(WindowsPath::parse(path, currentFolder_, wildcards));
}

PathResolver::Resolved SandboxFileSystem::resolveAgain(const std::string& path) const {
  return resolver_.resolveAgain(WindowsPath::parse(path, currentFolder_, false));
}

void SandboxFileSystem::createFolder(const std::string& path) {
  const Resolved resolved = resolve(path);
  requireNoDevice(resolved);
  if (text(resolved).size() > kMaxFolderLength)
    throw PlatformError(winerr::FilenameTooLong,
                        "the folder's path is too long: " + text(resolved));
  if (resolved.kind != Kind::Missing)
    throw PlatformError(winerr::AlreadyExists, "already exists: " + text(resolved));
  if (::mkdir(resolved.host.c_str(), 0777) != 0)
    throwHostError(errno, "cannot create the folder", text(resolved));
}

void SandboxFileSystem::removeFolder(const std::string& path) {
  if (path.substr(0, path.find('\0')).empty())
    throw PlatformError(winerr::InvalidName, "empty folder name");
  const Resolved resolved = resolve(path);
  requireNoDevice(resolved);
  if (resolved.kind == Kind::Missing)
    throw PlatformError(winerr::FileNotFound, "folder not found: " + text(resolved));
  if (resolved.kind == Kind::File) {
    throw PlatformError(resolved.path.trailingSeparator ? winerr::InvalidName : winerr::Directory,
                        "not a folder: " + text(resolved));
  }
  if (storedAttributes(resolved) & fileattr::ReadOnly)
    throw PlatformError(winerr::AccessDenied, "the folder is read-only: " + text(resolved));
  if (resolved.path.isRoot()) {
    const bool empty = PathResolver::entries(resolved.host).empty();
    throw PlatformError(empty ? winerr::AccessDenied : winerr::DirNotEmpty,
                        "a drive's root is not removed: " + text(resolved));
  }
  if (::rmdir(resolved.host.c_str()) != 0) {
    const int error = errno == EEXIST ? ENOTEMPTY : errno;
    throwHostError(error, "cannot remove the folder", text(resolved));
  }
}

void SandboxFileSystem::readAhead(std::vector<std::string> sources) {
  if (sources.empty()) return readAhead_.reset();
  if (readAhead_) return readAhead_->add(std::move(sources));
  // The reader looks into the package's folder alone: a smaller index, and a folder larger than
  // that is asked by the names' own bytes, as the sources are named.
  auto reader = [resolver = std::make_shared<PathResolver>(resolver_.drives(), kReaderIndexEntries),
                 current = currentFolder_](const std::string& path) -> std::optional<ReadSource> {
    const Resolved source = resolver->resolve(WindowsPath::parse(path, current, false));
    if (source.kind != Kind::File || source.path.trailingSeparator) return std::nullopt;
    // A source that cannot be opened throws, and is left to its copy.
    const Descriptor in = openResolved(*resolver, source, O_RDONLY);
    ReadSource taken;
    if (::fstat(in.get(), &taken.info) != 0 || !S_ISREG(taken.info.st_mode) ||
        static_cast<uint64_t>(taken.info.st_size) >= kLongCopyBytes)
      return std::nullopt;
    // One byte more than the file holds, in one read (a disk file reads short only at its end): a
    // file that grew since its look is left to its copy.
    taken.bytes.resize(static_cast<std::size_t>(taken.info.st_size) + 1);
    ssize_t got = 0;
    do {
      got = ::read(in.get(), taken.bytes.data(), taken.bytes.size());
    } while (got < 0 && errno == EINTR);
    if (got < 0 || static_cast<std::size_t>(got) == taken.bytes.size()) return std::nullopt;
    taken.bytes.resize(static_cast<std::size_t>(got));
    taken.dos = readDosAttributes(in.get());
    return taken;
  };
  readAhead_ = std::make_unique<ReadAhead<ReadSource>>(std::move(sources), std::move(reader));
}

std::uint64_t SandboxFileSystem::copyFile(const std::string& from, const std::string& to,
                                          const CopyOptions& options) {
  std::optional<ReadSource> early;
  if (readAhead_) early = readAhead_->take(from);
  // A source read ahead needs no look here; the target is then resolved against the host's
  // changes, as the source's resolve would have brought them in.
  std::optional<Resolved> source;
  Descriptor in;
  struct stat info {};
  std::optional<uint32_t> dos;
  if (early) {
    info = early->info;
    dos = early->dos;
  } else {
    source = resolve(from);
    requireReadableFile(*source);
    in = openHost(*source, O_RDONLY);
    if (::fstat(in.get(), &info) != 0) throwHostError(errno, "cannot read", text(*source));
    dos = readDosAttributes(in.get());
  }
  const auto sourceText = [&] {
    return source ? text(*source) : WindowsPath::parse(from, currentFolder_, false).text();
  };
  const Resolved target = early ? resolve(to) : resolveAgain(to);
  requireNoDevice(target);
  // A target the caller found absent is made under its name: one that came since is not replaced,
  // as CREATE_NEW finds it.
  const bool replacing = options.targetExists != false && target.kind == Kind::File;
  const auto refuseExisting = [&] {
    throw PlatformError(winerr::FileExists, "the file exists: " + text(target));
  };
  if (!replacing && target.kind == Kind::File) refuseExisting();
  std::optional<struct stat> existing;
  if (replacing) {
    existing = statOf(target);
    if (existing->st_dev == info.st_dev && existing->st_ino == info.st_ino)
      throw PlatformError(winerr::SharingViolation,
                          "a file is not copied onto itself: " + sourceText());
  }
  const PathResolver::Place place = resolver_.placeOf(target);
  requireWritableFile(target, place, Change::Write, existing);
  const uint32_t attributes = (storedAttributes(dos, info) | fileattr::Archive) & kStoredBits &
                              ~(options.writable ? fileattr::ReadOnly : 0);
  const mode_t mode = (attributes & fileattr::ReadOnly) ? 0444 : 0666;

  // A copy that fails leaves nothing behind: a new target is made under its name and removed again,
  // an existing one (and a new one placed whole) only by renaming a whole copy, written beside
  // it, over it. That copy is kReplacementCopyName in the target's folder, so a copy that a kill
  // cut short is removed by the next copy written beside a target there.
  const bool beside = replacing || options.placeWhole;
  const PathResolver::Place written =
      beside ? resolver_.placeOf(target, kReplacementCopyName) : place;
  if (beside) ::unlinkat(written.folder, written.name.c_str(), 0);
  const Descriptor out(::openat(written.folder, written.name.c_str(),
                                O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode));
  if (!out && errno == EEXIST) refuseExisting();
  if (!out) throwHostError(errno, "cannot write", text(target));
  ScopeExit discard([&written] { ::unlinkat(written.folder, written.name.c_str(), 0); });
  if (static_cast<uint64_t>(info.st_size) >= kLongCopyBytes && options.beforeLongCopy)
    options.beforeLongCopy();
  if (early) {
    if (const int error = writeAll(out.get(), early->bytes))
      throwHostError(error, "cannot write", text(target));
  } else {
    copyData(in.get(), out.get(), info.st_size, target);
  }
  // A copy keeps the time of last change of its source, as on Windows, and gets the attributes;
  // those of a new file (archive alone) need no DOSATTRIB text.
  const struct timespec times[2] = {info.st_atim, info.st_mtim};
  if (::futimens(out.get(), times) != 0) throwHostError(errno, "cannot write", text(target));
  if (attributes != fileattr::Archive) {
    if (const int error = writeDosAttributes(out.get(), attributes)) {
      if (error != ENOTSUP || (attributes & (fileattr::Hidden | fileattr::System)))
        throwHostError(error == ENOTSUP ? EIO : error, "cannot set the attributes of",
                       text(target));
    }
  }
  if (replacing &&
      ::renameat(written.folder, written.name.c_str(), place.folder, place.name.c_str()) != 0)
    throwHostError(errno, "cannot write", text(target));
  // A new target placed whole takes its name only while nothing has it.
  if (!replacing && beside &&
      ::renameat2(written.folder, written.name.c_str(), place.folder, place.name.c_str(),
                  RENAME_NOREPLACE) != 0) {
    if (errno == EEXIST) refuseExisting();
    throwHostError(errno, "cannot write", text(target));
  }
  discard.dismiss();
  return static_cast<std::uint64_t>(info.st_size);
}

void SandboxFileSystem::deleteFile(const std::string& path) {
  const Resolved resolved = resolve(path);
  requireNoDevice(resolved);
  if (resolved.kind == Kind::Missing)
    throw PlatformError(winerr::FileNotFound, "file not found: " + text(resolved));
  const PathResolver::Place place = resolver_.placeOf(resolved);
  requireWritableFile(resolved, place, Change::Delete);
  if (::unlinkat(place.folder, place.name.c_str(), 0) != 0)
    throwHostError(errno, "cannot delete", text(resolved));
}

bool SandboxFileSystem::probeRead(const std::string& path) {
  Resolved resolved;
  try {
    resolved = resolve(path);
  } catch (const PlatformError& error) {
    if (error.code() == winerr::PathNotFound) return false;
    throw;
  }
  if (resolved.kind == Kind::Missing) return false;
  if (resolved.kind == Kind::Device) {
    openDevice(resolved);
    return true;
  }
  requireReadableFile(resolved);
  openHost(resolved, O_RDONLY);  // and closed again: it can be read
  return true;
}

std::string SandboxFileSystem::readFile(const std::string& path) {
  const Resolved resolved = resolve(path);
  if (resolved.kind == Kind::Device) {
    openDevice(resolved);
    return {};
  }
  requireReadableFile(resolved);
  const Descriptor file = openHost(resolved, O_RDONLY);
  std::string content;
  char buffer[65536];
  for (;;) {
    const ssize_t got = ::read(file.get(), buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) throwHostError(errno, "cannot read", text(resolved));
    if (got == 0) return content;
    content.append(buffer, static_cast<std::size_t>(got));
  }
}

std::unique_ptr<TextFileReader> SandboxFileSystem::openTextFile(const std::string& path) {
  const Resolved resolved = resolve(path);
  if (resolved.kind == Kind::Device) {
    // A device that opens (NUL) reads as empty, as readFile has it.
    openDevice(resolved);
    return std::make_unique<SandboxTextFileReader>(
        Descriptor(::open("/dev/null", O_RDONLY | O_CLOEXEC)), text(resolved));
  }
  requireReadableFile(resolved);
  return std::make_unique<SandboxTextFileReader>(openHost(resolved, O_RDONLY), text(resolved));
}

// The machine keeps no short names: an existing path is its own long form.
std::string SandboxFileSystem::longPathName(const std::string& path) {
  requireEntry(resolve(path));
  return path;
}

Descriptor SandboxFileSystem::openHost(const Resolved& resolved, int flags) const {
  return openResolved(resolver_, resolved, flags);
}

Descriptor SandboxFileSystem::openForWriting(Resolved& resolved) const {
  requireWritableFile(resolved, resolver_.placeOf(resolved), Change::Write);
  // A replaced file keeps its hidden and system bits; every written file is archive.
  const uint32_t kept = resolved.kind == Kind::File
                            ? storedAttributes(resolved) & (fileattr::Hidden | fileattr::System)
                            : 0;
  // The file is held in use before it is emptied, so that of two programs that open it at once
  // one fails and the other's content stays whole.
  Descriptor file = openHost(resolved, O_WRONLY | O_CREAT);
  if (const int error = holdInUse(file.get(), FileUse::Written)) {
    if (error == EAGAIN) throwInUse(resolved, winerr::SharingViolation);
    throwHostError(error, "cannot open", text(resolved));
  }
  if (::ftruncate(file.get(), 0) != 0) throwHostError(errno, "cannot write", text(resolved));
  resolved.kind = Kind::File;
  storeAttributes(resolved, kept | fileattr::Archive);
  return file;
}

std::unique_ptr<TextFileWriter> SandboxFileSystem::createTextFile(const std::string& path) {
  Resolved resolved = resolve(path);
  if (resolved.kind == Kind::Device) {
    openDevice(resolved);
    return std::make_unique<NullWriter>();
  }
  Descriptor fd = openForWriting(resolved);
  return std::make_unique<SandboxTextFileWriter>(std::move(fd), text(resolved));
}

void SandboxFileSystem::writeFile(const std::string& path, const std::string& bytes) {
  Resolved resolved = resolve(path);
  if (resolved.kind == Kind::Device) return openDevice(resolved);
  const Descriptor file = openForWriting(resolved);
  if (const int error = writeAll(file.get(), bytes))
    throwHostError(error, "cannot write", text(resolved));
}

std::vector<FolderEntry> SandboxFileSystem::findFiles(const std::string& pattern) {
  const WindowsPath path = WindowsPath::parse(pattern, currentFolder_, true);
  if (path.isRoot() || path.trailingSeparator) return {};
  const std::string& mask = path.components.back();
  const WindowsPath folderPath = path.parent();
  const Resolved folder = resolver_.resolve(folderPath);
  if (folder.kind == Kind::Missing)
    throw PlatformError(winerr::PathNotFound, "folder not found: " + folderPath.text());
  if (folder.kind == Kind::File)
    throw PlatformError(winerr::InvalidName, "not a folder: " + folderPath.text());

  std::vector<FolderEntry> found;
  // A folder that is not a drive's root lists itself and its parent first.
  if (!folderPath.isRoot()) {
    if (matches(mask, ".")) found.push_back({".", reportedAttributes(folder)});
    if (matches(mask, "..")) {
      const Resolved parent = resolver_.resolve(folderPath.parent());
      found.push_back({"..", reportedAttributes(parent)});
    }
  }
  std::vector<FolderEntry> named;
  for (const auto& entry : PathResolver::entries(folder.host)) {
    if (!matches(mask, entry.name)) continue;
    struct stat info {};
    if (::lstat(entry.host.c_str(), &info) != 0) continue;
    if (!S_ISDIR(info.st_mode) && !S_ISREG(info.st_mode)) continue;
    Resolved resolved{folderPath, entry.host.native(),
                      S_ISDIR(info.st_mode) ? Kind::Folder : Kind::File, std::nullopt};
    resolved.path.components.push_back(entry.name);
    named.push_back({entry.name, reportedAttributes(resolved)});
  }
  std::stable_sort(named.begin(), named.end(), [](const FolderEntry& a, const FolderEntry& b) {
    return precedes(a.name, b.name);
  });
  found.insert(found.end(), named.begin(), named.end());
  return found;
}

uint32_t SandboxFileSystem::attributes(const std::string& path) {
  const Resolved resolved = resolve(path);
  // As Windows answers for a device, whether it opens or not.
  if (resolved.kind == Kind::Device) return fileattr::Archive;
  requireEntry(resolved);
  return reportedAttributes(resolved);
}

void SandboxFileSystem::setAttributes(const std::string& path, uint32_t attributes) {
  const Resolved resolved = resolve(path);
  requireNoDevice(resolved);
  requireEntry(resolved);
  storeAttributes(resolved, attributes);
}

uint64_t SandboxFileSystem::fileLength(const std::string& path) {
  const Resolved resolved = resolve(path);
  if (resolved.kind == Kind::Device) {
    openDevice(resolved);
    return 0;
  }
  requireEntry(resolved);
  if (resolved.kind == Kind::Folder) return 0;
  return static_cast<uint64_t>(statOf(resolved).st_size);
}

LocalTime SandboxFileSystem::lastWriteTime(const std::string& path) {
  const Resolved resolved = resolve(path);
  requireNoDevice(resolved);
  requireEntry(resolved);
  const std::time_t seconds = statOf(resolved).st_mtim.tv_sec;
  std::tm local{};
  if (!::localtime_r(&seconds, &local))
    throw PlatformError(winerr::GeneralFailure, "no local time for " + text(resolved));
  return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
          local.tm_hour,        local.tm_min,     local.tm_sec};
}

bool SandboxFileSystem::isLink(const std::string& path) {
  const WindowsPath windowsPath = WindowsPath::parse(path, currentFolder_);
  if (windowsPath.isRoot() || !windowsPath.device().empty()) return false;
  const Resolved folder = resolver_.resolve(windowsPath.parent());
  if (folder.kind != Kind::Folder) return false;
  // An entry the resolver finds, or finds missing, is no link: it refuses a link (and an entry
  // that is neither a file nor a folder), and only then are the host folder's own entries looked
  // through, so that the common answer costs no listing of the folder.
  try {
    resolver_.resolve(windowsPath);
    return false;
  } catch (const PlatformError& error) {
    if (error.code() != winerr::AccessDenied) throw;
  }
  const std::string name = lowerAnsi(windowsPath.components.back());
  const FolderListing dir(::opendir(folder.host.c_str()));
  if (!dir) throwHostError(errno, "cannot look into", folder.path.text());
  while (const dirent* entry = ::readdir(dir.get())) {
    const auto visible = visibleName(entry->d_name);
    if (!visible || lowerAnsi(*visible) != name) continue;
    struct stat info {};
    if (::fstatat(::dirfd(dir.get()), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0 &&
        S_ISLNK(info.st_mode))
      return true;
  }
  return false;
}

void SandboxFileSystem::moveFile(const std::string& from, const std::string& to) {
  const Resolved source = resolve(from);
  requireNoDevice(source);
  requireReadableFile(source);
  const PathResolver::Place sourcePlace = resolver_.placeOf(source);
  const Resolved target = resolveAgain(to);
  requireNoDevice(target);
  const PathResolver::Place targetPlace = resolver_.placeOf(target);
  requireWritableFile(target, targetPlace, Change::Delete);
  if (::renameat(sourcePlace.folder, sourcePlace.name.c_str(), targetPlace.folder,
                 targetPlace.name.c_str()) != 0)
    throwHostError(errno, "cannot move", text(source));
}

std::vector<char> SandboxFileSystem::drives() {
  std::vector<char> letters;
  for (const Drive& drive : resolver_.drives()) letters.push_back(drive.letter);
  return letters;
}

bool SandboxFileSystem::driveReady(char letter) {
  return resolver_.driveReady(letter);
}

}  // namespace vlq::sandbox
