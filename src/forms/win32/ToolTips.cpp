/*
 * Gives the child windows of a form their tool tips through one shared tool tip window, which is
 * created when the first non-empty text arrives. The map tips_ mirrors the tools registered there,
 * and set compares against it to choose between adding, updating and removing.
 */
#include "forms/win32/ToolTips.h"

namespace vlq::forms::win32 {

namespace {

TOOLINFOA toolInfo(HWND owner, HWND tool, const std::string& text) {
  TOOLINFOA info{};
  // The V2 size leaves out the last field, so common controls older than version 6 accept the
  // structure too.
  info.cbSize = TTTOOLINFOA_V2_SIZE;
  info.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
  info.hwnd = owner;
  info.uId = reinterpret_cast<UINT_PTR>(tool);
  info.lpszText = const_cast<char*>(text.c_str());
  return info;
}

}  // namespace

ToolTips::~ToolTips() {
  if (window_) DestroyWindow(window_);
}

void ToolTips::forget() {
  // With the handle cleared, the destructor does not destroy the window again, and a later set
  // starts afresh.
  window_ = nullptr;
  tips_.clear();
}

void ToolTips::set(HWND owner, HWND tool, const std::string& text) {
  const auto it = tips_.find(tool);
  // A tool without an entry counts as having an empty text.
  if (it == tips_.end() ? text.empty() : it->second == text) return;
  if (!window_) {
    if (text.empty()) return;
    window_ = CreateWindowExA(WS_EX_TOPMOST, TOOLTIPS_CLASSA, nullptr,
                              WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX, CW_USEDEFAULT, CW_USEDEFAULT,
                              CW_USEDEFAULT, CW_USEDEFAULT, owner, nullptr,
                              GetModuleHandleA(nullptr), nullptr);
    if (!window_) return;
    SendMessageA(window_, TTM_SETMAXTIPWIDTH, 0, 400);
  }
  TOOLINFOA info = toolInfo(owner, tool, text);
  if (it == tips_.end()) {
    SendMessageA(window_, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&info));
    tips_[tool] = text;
  } else if (text.empty()) {
    SendMessageA(window_, TTM_DELTOOLA, 0, reinterpret_cast<LPARAM>(&info));
    tips_.erase(it);
  } else {
    SendMessageA(window_, TTM_UPDATETIPTEXTA, 0, reinterpret_cast<LPARAM>(&info));
    it->second = text;
  }
}

}  // namespace vlq::forms::win32
