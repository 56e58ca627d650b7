/*
 * Finds the message box of the calling thread by enumerating its windows and reads it through
 * plain window queries. The callbacks hand their result back through the pointer packed in the
 * LPARAM and return FALSE to end the search. The caller therefore gets the first match, or its own
 * initial null or empty value when nothing matched.
 */
#include "forms/win32/MessageBoxWindow.h"

#include <vector>

namespace vlq::forms::win32 {

namespace {

std::string className(HWND window) {
  char name[64] = {};
  GetClassNameA(window, name, sizeof name);
  return name;
}

std::string textOf(HWND window) {
  const int length = GetWindowTextLengthA(window);
  // The reported length leaves out the terminating null, which the extra room holds; the count
  // actually copied then bounds the string.
  std::vector<char> buffer(static_cast<std::size_t>(length) + 2);
  const int got = GetWindowTextA(window, buffer.data(), static_cast<int>(buffer.size()));
  return std::string(buffer.data(), static_cast<std::size_t>(got > 0 ? got : 0));
}

// The enumeration callbacks keep every exception on this side of the Win32 call: they stop.
BOOL CALLBACK findBox(HWND window, LPARAM found) {
  try {
    if (IsWindowVisible(window) && className(window) == "#32770") {
      *reinterpret_cast<HWND*>(found) = window;
      return FALSE;
    }
    return TRUE;
  } catch (...) {
    return FALSE;
  }
}

BOOL CALLBACK findText(HWND window, LPARAM text) {
  try {
    const LONG style = GetWindowLongA(window, GWL_STYLE);
    // The static's type is a number in the low style bits, so it is masked out before the
    // comparison. An empty static is passed over too, and the search goes on with the next child.
    if (lstrcmpiA(className(window).c_str(), "Static") == 0 && (style & SS_TYPEMASK) != SS_ICON) {
      std::string value = textOf(window);
      if (!value.empty()) {
        *reinterpret_cast<std::string*>(text) = std::move(value);
        return FALSE;
      }
    }
    return TRUE;
  } catch (...) {
    return FALSE;
  }
}

}  // namespace

HWND findMessageBox() {
  HWND found = nullptr;
  EnumThreadWindows(GetCurrentThreadId(), findBox, reinterpret_cast<LPARAM>(&found));
  return found;
}

std::string messageBoxCaption(HWND box) {
  return textOf(box);
}

std::string messageBoxText(HWND box) {
  std::string text;
  EnumChildWindows(box, findText, reinterpret_cast<LPARAM>(&text));
  return text;
}

}  // namespace vlq::forms::win32
