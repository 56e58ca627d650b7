/*
 * Connects each window of the host's classes to its WindowHandler, whose pointer is kept in the
 * window's user data from WM_NCCREATE to WM_NCDESTROY. In between, windowProcedure passes messages
 * to the handler, or to the default procedure once the context is closing.
 */
#include "forms/win32/WindowClasses.h"

namespace vlq::forms::win32 {

namespace {

LRESULT CALLBACK windowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    const auto* create = reinterpret_cast<const CREATESTRUCTA*>(lParam);
    SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
  }
  auto* handler = reinterpret_cast<WindowHandler*>(GetWindowLongPtrA(window, GWLP_USERDATA));
  // Messages sent before WM_NCCREATE, such as WM_GETMINMAXINFO, find no handler yet.
  if (!handler) return DefWindowProcA(window, message, wParam, lParam);
  if (message == WM_NCDESTROY) {
    // Cleared first, so that no later message of this window reaches the handler.
    SetWindowLongPtrA(window, GWLP_USERDATA, 0);
    handler->windowDestroyed();
    return DefWindowProcA(window, message, wParam, lParam);
  }
  HostContext& context = handler->context();
  if (context.closing) return DefWindowProcA(window, message, wParam, lParam);
  // Handling a message can send others, so this works as a stack; the catch below ensures that the
  // matching pop is reached.
  context.handling.push_back(handler);
  LRESULT result = 0;
  try {
    result = handler->handleMessage(window, message, wParam, lParam);
  } catch (...) {
    context.pending.store(std::current_exception());
  }
  context.handling.pop_back();
  return result;
}

void registerClass(HINSTANCE instance, const char* name, UINT style, HBRUSH background) {
  WNDCLASSEXA wc{};
  wc.cbSize = sizeof wc;
  wc.style = style;
  wc.lpfnWndProc = windowProcedure;
  wc.hInstance = instance;
  wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
  wc.hbrBackground = background;
  wc.lpszClassName = name;
  RegisterClassExA(&wc);
}

}  // namespace

void registerWindowClasses(HINSTANCE instance) {
  static bool registered = false;
  if (registered) return;
  registered = true;
  // With no background brush the system erases nothing, so the handlers must paint the whole area.
  registerClass(instance, kFormClass, 0, nullptr);
  registerClass(instance, kFrameClass, CS_HREDRAW | CS_VREDRAW, nullptr);
  registerClass(instance, kImageClass, CS_HREDRAW | CS_VREDRAW, nullptr);
  registerClass(instance, kTextClass, 0, nullptr);
  registerClass(instance, kOwnerClass, 0, nullptr);
}

}  // namespace vlq::forms::win32
