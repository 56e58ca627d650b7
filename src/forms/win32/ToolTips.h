#pragma once
// The tool tips of one form: a TOOLTIPS_CLASS window, one tool per child window that has a tip.

#include <map>
#include <string>

#include "forms/win32/WindowsApi.h"

namespace vlq::forms::win32 {

class ToolTips {
 public:
  ToolTips() = default;
  ToolTips(const ToolTips&) = delete;
  ToolTips& operator=(const ToolTips&) = delete;
  ~ToolTips();

  // Sets the tip of a child window of owner; an empty text removes it.
  void set(HWND owner, HWND tool, const std::string& text);
  // The owner's window is gone, and the tool tip window with it.
  void forget();

 private:
  HWND window_ = nullptr;
  std::map<HWND, std::string> tips_;
};

}  // namespace vlq::forms::win32
