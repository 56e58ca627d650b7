#pragma once
// The message box window of this thread (dialog class #32770): finding it, reading its caption
// and text, pressing one of its buttons.

#include <string>

#include "forms/win32/WindowsApi.h"

namespace vlq::forms::win32 {

// The visible message box of the calling thread, or null.
HWND findMessageBox();
std::string messageBoxCaption(HWND box);
// The text of the box: its static control that is not the icon.
std::string messageBoxText(HWND box);

}  // namespace vlq::forms::win32
