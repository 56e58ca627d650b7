#include "forms/win32/BufferedPaint.h"

#include "forms/win32/Handles.h"

namespace vlq::forms::win32 {

void paintBuffered(HWND window, const std::function<void(HDC, const RECT&)>& draw) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(window, &ps);
  RECT client;
  GetClientRect(window, &client);
  if (client.right > 0 && client.bottom > 0) {
    const MemoryDc memory(dc);
    const GdiObject<HBITMAP> bitmap(CreateCompatibleBitmap(dc, client.right, client.bottom));
    const Selected selected(memory.get(), bitmap.get());
    draw(memory.get(), client);
    BitBlt(dc, ps.rcPaint.left, ps.rcPaint.top, ps.rcPaint.right - ps.rcPaint.left,
           ps.rcPaint.bottom - ps.rcPaint.top, memory.get(), ps.rcPaint.left, ps.rcPaint.top,
           SRCCOPY);
  }
  EndPaint(window, &ps);
}

}  // namespace vlq::forms::win32
