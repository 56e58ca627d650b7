#include "apps/win32/single/ProgressWindow.h"

namespace vlq::single {

namespace {

constexpr DWORD kMoment = 400;      // milliseconds of unpacking without a window
constexpr DWORD kAnswerEvery = 50;  // milliseconds between two looks at the window's messages
constexpr wchar_t kClass[] = L"VlqSingleProgress";
constexpr int kWidth = 380, kHeight = 120;

}  // namespace

ProgressWindow::~ProgressWindow() {
  if (window_) DestroyWindow(window_);
}

void ProgressWindow::show(unsigned long long done, unsigned long long total) {
  if (!mayShow_) return;
  const int percent = total ? static_cast<int>(done * 100 / total) : 100;
  if (!window_) {
    if (GetTickCount() - start_ < kMoment) return;
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_WAIT));
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = kClass;
    windowClass.hIcon = LoadIconW(windowClass.hInstance, MAKEINTRESOURCEW(1));
    RegisterClassW(&windowClass);
    const int x = (GetSystemMetrics(SM_CXSCREEN) - kWidth) / 2;
    const int y = (GetSystemMetrics(SM_CYSCREEN) - kHeight) / 2;
    window_ = CreateWindowExW(0, kClass, title_, WS_POPUP | WS_CAPTION | WS_VISIBLE, x, y, kWidth,
                              kHeight, nullptr, nullptr, windowClass.hInstance, this);
    if (!window_) return;
    SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  }
  // The window is kept answering a few times a second, not at every block written: each look at
  // its messages costs as much as a small file's writing.
  const DWORD now = GetTickCount();
  if (percent == percent_ && now - answered_ < kAnswerEvery) return;
  answered_ = now;
  if (percent != percent_) {
    percent_ = percent;
    InvalidateRect(window_, nullptr, TRUE);
  }
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
}

LRESULT CALLBACK ProgressWindow::procedure(HWND window, UINT message, WPARAM wParam,
                                           LPARAM lParam) {
  auto* self = reinterpret_cast<ProgressWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (message == WM_PAINT && self) {
    self->paint(window);
    return 0;
  }
  if (message == WM_CLOSE) return 0;  // the unpacking is not to be interrupted half-way
  return DefWindowProcW(window, message, wParam, lParam);
}

void ProgressWindow::paint(HWND window) {
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(window, &paint);
  RECT client;
  GetClientRect(window, &client);
  SetBkMode(dc, TRANSPARENT);
  HGDIOBJ oldFont = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
  wchar_t text[64];
  wsprintfW(text, L"Estrazione in corso... %d%%", percent_ < 0 ? 0 : percent_);
  RECT line{16, 14, client.right - 16, 34};
  DrawTextW(dc, text, -1, &line, DT_LEFT | DT_SINGLELINE | DT_VCENTER);
  RECT bar{16, 44, client.right - 16, 64};
  FrameRect(dc, &bar, GetSysColorBrush(COLOR_BTNSHADOW));
  RECT filled{bar.left + 1, bar.top + 1,
              bar.left + 1 + (bar.right - bar.left - 2) * (percent_ < 0 ? 0 : percent_) / 100,
              bar.bottom - 1};
  FillRect(dc, &filled, GetSysColorBrush(COLOR_HIGHLIGHT));
  SelectObject(dc, oldFont);
  EndPaint(window, &paint);
}

}  // namespace vlq::single
