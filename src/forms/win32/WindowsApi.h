#pragma once
// <windows.h> (as the platform backend includes it) and the common controls, for the Win32 host.

#include "platform/win32/WindowsApi.h"
// After windows.h:
#include <commctrl.h>
