#pragma once
// A file handle from CreateFileA, closed with CloseHandle; INVALID_HANDLE_VALUE when none.

#include "platform/UniqueHandle.h"
#include "platform/win32/WindowsApi.h"

namespace vlq::win32 {

using FileHandle = UniqueHandle<HANDLE, CloseHandle, -1>;

}  // namespace vlq::win32
