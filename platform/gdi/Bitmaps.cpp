// Device bitmaps and GetDIBits.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "platform/Gdi.h"
#include "platform/Screen.h"
#include "platform/gdi/BitmapLimits.h"
#include "platform/gdi/GdiTable.h"

using namespace gdi;

// Device bitmaps hold hardware indices, rows top-down, each row padded to a whole word.
HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height) {
  if (!Table().FindDC(dc)) return nullptr;
  const long long rowBytes = (static_cast<long long>(width) + 1) & ~1ll;
  if (!SaneBitmapSize(width, height, rowBytes)) return nullptr;
  BitmapObject bitmap;
  bitmap.width = width;
  bitmap.height = height;
  bitmap.rowBytes = static_cast<int>(rowBytes);
  bitmap.topDown = true;
  bitmap.pixels.assign(static_cast<std::size_t>(rowBytes * height), 0);
  return As<HBITMAP>(Table().Add(GdiObject{std::move(bitmap), false}));
}

namespace {

// The colour table GetDIBits hands out. A DIB section gives its own colours, so that its pixel
// values keep their meaning; a device bitmap holds hardware indices, so it gives the hardware
// palette. DIB_PAL_COLORS gives the indices 0, 1, 2, ... (the pixels are not translated).
// Only as many entries as the caller's header declares are written.
bool FillColorTable(const BitmapObject& bitmap, BITMAPINFO& info, UINT usage) {
  const DWORD declared = info.bmiHeader.biClrUsed ? info.bmiHeader.biClrUsed : 256;
  const std::size_t count = std::min<DWORD>(declared, 256);
  if (usage == DIB_PAL_COLORS) {
    for (std::size_t i = 0; i < count; ++i) {
      const WORD index = static_cast<WORD>(i);
      std::memcpy(reinterpret_cast<BYTE*>(info.bmiColors) + 2 * i, &index, sizeof index);
    }
    return true;
  }
  if (usage != DIB_RGB_COLORS) return false;
  const auto& hardware = TheScreen().HardwarePalette();
  for (std::size_t i = 0; i < count; ++i) {
    if (bitmap.dibSection) {
      info.bmiColors[i] = i < bitmap.colors.size() ? bitmap.colors[i] : RGBQUAD{};
    } else {
      info.bmiColors[i] = RGBQUAD{hardware[i].peBlue, hardware[i].peGreen, hardware[i].peRed, 0};
    }
  }
  return true;
}

}  // namespace

// Delivers the bitmap's rows as an 8-bit DIB in the row order the header asks for (positive
// biHeight: bottom-up), pixel values unchanged. Without a pixel buffer it completes biSizeImage
// and the colour table; with biBitCount 0 it fills in the bitmap's format instead.
int GetDIBits(HDC dc, HBITMAP bitmap, UINT startScan, UINT scanLines, void* bits, BITMAPINFO* info, UINT usage) {
  BitmapObject* b = Table().Find<BitmapObject>(AsObject(bitmap));
  if (!Table().FindDC(dc) || !b || !info || info->bmiHeader.biSize < sizeof(BITMAPINFOHEADER)) return 0;
  BITMAPINFOHEADER& h = info->bmiHeader;
  const long long rowBytes = DibRowBytes8(b->width);
  if (h.biBitCount == 0) {
    h.biWidth = b->width;
    h.biHeight = b->height;
    h.biPlanes = 1;
    h.biBitCount = 8;
    h.biCompression = BI_RGB;
    h.biSizeImage = static_cast<DWORD>(rowBytes * b->height);
    return b->height;
  }
  if (h.biBitCount != 8 || h.biCompression != BI_RGB || h.biWidth != b->width ||
      std::llabs(static_cast<long long>(h.biHeight)) != b->height) {
    return 0;
  }
  if (!FillColorTable(*b, *info, usage)) return 0;
  h.biPlanes = 1;
  h.biSizeImage = static_cast<DWORD>(rowBytes * b->height);

  if (startScan >= static_cast<UINT>(b->height)) return 0;
  const UINT lines = std::min<UINT>(scanLines, static_cast<UINT>(b->height) - startScan);
  if (!bits || lines == 0) return static_cast<int>(lines);
  const bool bottomUp = h.biHeight > 0;
  auto* out = static_cast<std::uint8_t*>(bits);
  for (UINT i = 0; i < lines; ++i) {
    // DIB scan line s is picture row s from the top for top-down DIBs, from the bottom otherwise.
    const UINT scan = startScan + i;
    const int row = bottomUp ? b->height - 1 - static_cast<int>(scan) : static_cast<int>(scan);
    std::uint8_t* dst = out + static_cast<std::size_t>(i) * static_cast<std::size_t>(rowBytes);
    std::memcpy(dst, b->Row(row), static_cast<std::size_t>(b->width));
    std::memset(dst + b->width, 0, static_cast<std::size_t>(rowBytes - b->width));
  }
  return static_cast<int>(lines);
}
