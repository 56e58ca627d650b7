#include "platform/win32/Win32TextFileWriter.h"

#include "platform/Errors.h"
#include "platform/win32/LastError.h"

namespace vlq::win32 {

namespace {

// Others may read the file while it is being written, but not write it.
HANDLE createForWriting(const std::string& path) {
  const HANDLE handle = CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                    CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) throwLastError("CreateFileA", path);
  return handle;
}

}  // namespace

Win32TextFileWriter::Win32TextFileWriter(const std::string& path)
    : path_(path), file_(createForWriting(path)) {}

void Win32TextFileWriter::writeLine(const std::string& line) {
  const std::string bytes = line + "\r\n";
  DWORD written = 0;
  if (!WriteFile(file_.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr))
    throwLastError("WriteFile", path_);
  // A full disk may let WriteFile succeed with fewer bytes written.
  if (written != bytes.size())
    throw PlatformError(ERROR_DISK_FULL, "WriteFile " + path_ + ": short write");
}

}  // namespace vlq::win32
