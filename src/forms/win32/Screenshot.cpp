#include "forms/win32/Screenshot.h"

#include "forms/win32/Handles.h"
#include "platform/CFile.h"

namespace vlq::forms::win32 {

bool saveScreenshot(const std::string& path) {
  const int width = GetSystemMetrics(SM_CXSCREEN);
  const int height = GetSystemMetrics(SM_CYSCREEN);
  if (width <= 0 || height <= 0) return false;
  BITMAPINFOHEADER header{};
  header.biSize = sizeof header;
  header.biWidth = width;
  header.biHeight = height;  // bottom-up, as BMP files keep their rows
  header.biPlanes = 1;
  header.biBitCount = 24;
  header.biCompression = BI_RGB;
  const DWORD stride = (static_cast<DWORD>(width) * 3 + 3) & ~3u;
  header.biSizeImage = stride * static_cast<DWORD>(height);

  // Under Wine a window paints into a surface of its own, which reaches the screen when the
  // program waits for messages (or has not waited for a while): a wait of no time brings what was
  // painted to the screen first. Windows draws onto the screen at once; there it does nothing.
  MsgWaitForMultipleObjectsEx(0, nullptr, 0, QS_ALLINPUT, 0);
  const WindowDc screen(nullptr);
  void* bits = nullptr;
  const GdiObject<HBITMAP> bitmap(CreateDIBSection(
      screen.get(), reinterpret_cast<BITMAPINFO*>(&header), DIB_RGB_COLORS, &bits, nullptr, 0));
  if (!bitmap || !bits) return false;
  {
    const MemoryDc memory(screen.get());
    const Selected selected(memory.get(), bitmap.get());
    if (!BitBlt(memory.get(), 0, 0, width, height, screen.get(), 0, 0, SRCCOPY | CAPTUREBLT))
      return false;
    GdiFlush();
  }
  BITMAPFILEHEADER file{};
  file.bfType = 0x4D42;  // "BM"
  file.bfOffBits = sizeof file + sizeof header;
  file.bfSize = file.bfOffBits + header.biSizeImage;
  const CFile out(std::fopen(path.c_str(), "wb"));
  return out && std::fwrite(&file, sizeof file, 1, out.get()) == 1 &&
         std::fwrite(&header, sizeof header, 1, out.get()) == 1 &&
         std::fwrite(bits, 1, header.biSizeImage, out.get()) == header.biSizeImage;
}

}  // namespace vlq::forms::win32
