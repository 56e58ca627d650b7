#pragma once
// A search handle from FindFirstFileA, closed with FindClose; INVALID_HANDLE_VALUE when none.

#include "platform/UniqueHandle.h"
#include "platform/win32/WindowsApi.h"

namespace vlq::win32 {

using FindHandle = UniqueHandle<HANDLE, FindClose, -1>;

}  // namespace vlq::win32
