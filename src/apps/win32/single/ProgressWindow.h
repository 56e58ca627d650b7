#pragma once
// The window of the unpacking: "Estrazione in corso..." over a bar of the share done, shown only
// once the unpacking has taken longer than a moment, and kept answering while it goes on.

#include "apps/win32/single/Handle.h"

namespace vlq::single {

class ProgressWindow {
 public:
  // A window that may not be shown (a silent run) never is.
  ProgressWindow(const wchar_t* title, bool mayShow)
      : title_(title), mayShow_(mayShow), start_(GetTickCount()) {}
  ~ProgressWindow();
  ProgressWindow(const ProgressWindow&) = delete;
  ProgressWindow& operator=(const ProgressWindow&) = delete;

  // The share done, done of total; shows the window when the moment has passed.
  void show(unsigned long long done, unsigned long long total);

 private:
  static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  void paint(HWND window);

  const wchar_t* title_;
  bool mayShow_;
  DWORD start_;
  HWND window_ = nullptr;
  int percent_ = -1;
  DWORD answered_ = 0;  // when the window's messages were last answered
};

}  // namespace vlq::single
