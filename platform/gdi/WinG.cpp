// The four WinG calls over the 8-bit screen. Our screen's rows run top-down, so top-down
// DIB sections present fastest: each visible piece of a blit is one memcpy per row.
#include "platform/WinG.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <optional>
#include <span>

#include "platform/Gdi.h"
#include "platform/Prefetch.h"
#include "platform/RowCopy.h"
#include "platform/Screen.h"
#include "platform/WinUser.h"
#include "platform/gdi/BitmapLimits.h"
#include "platform/gdi/GdiTable.h"

using namespace gdi;

BOOL WinGRecommendDIBFormat(BITMAPINFO* info) {
  if (!info) return FALSE;
  info->bmiHeader = BITMAPINFOHEADER{};
  info->bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info->bmiHeader.biWidth = 1;
  info->bmiHeader.biHeight = -1;
  info->bmiHeader.biPlanes = 1;
  info->bmiHeader.biBitCount = 8;
  info->bmiHeader.biCompression = BI_RGB;
  return TRUE;
}

HDC WinGCreateDC() { return CreateCompatibleDC(nullptr); }

HBITMAP WinGCreateBitmap(HDC dc, const BITMAPINFO* info, void** bits) {
  if (bits) *bits = nullptr;
  if (!Table().FindDC(dc) || !info) return nullptr;
  const BITMAPINFOHEADER& h = info->bmiHeader;
  const long long width = h.biWidth;
  const long long height = h.biHeight < 0 ? -static_cast<long long>(h.biHeight) : h.biHeight;
  const long long rowBytes = DibRowBytes8(width);
  if (h.biSize < sizeof(BITMAPINFOHEADER) || h.biPlanes != 1 || h.biBitCount != 8 || h.biCompression != BI_RGB ||
      !SaneBitmapSize(width, height, rowBytes) || h.biClrUsed > 256) {
    return nullptr;
  }
  BitmapObject bitmap;
  bitmap.width = static_cast<int>(width);
  bitmap.height = static_cast<int>(height);
  bitmap.rowBytes = static_cast<int>(rowBytes);
  bitmap.topDown = h.biHeight < 0;
  bitmap.dibSection = true;
  const DWORD colors = h.biClrUsed ? h.biClrUsed : 256;
  HBITMAP handle = nullptr;
  // No room for the pixels is a failure to report, as GDI does, not an exception.
  try {
    bitmap.pixels.assign(static_cast<std::size_t>(rowBytes * height), 0);
    bitmap.colors.assign(info->bmiColors, info->bmiColors + colors);
    handle = As<HBITMAP>(Table().Add(GdiObject{std::move(bitmap), false}));
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
  if (bits) *bits = Table().Find<BitmapObject>(AsObject(handle))->pixels.data();
  return handle;
}

namespace {

struct Target {
  std::uint8_t* row0 = nullptr;  // picture row 0
  std::ptrdiff_t pitch = 0;
  long long originX = 0;
  long long originY = 0;
  PaletteScreen* screen = nullptr;  // marks what is written dirty
  bool deviceFormat = true;         // holds hardware indices
};

// A DIB section's colours as hardware indices: the identity when its table equals the
// hardware palette (an identity palette realised), the nearest hardware colours otherwise.
void UpdateTranslation(BitmapObject& source) {
  const PaletteScreen& screen = TheScreen();
  if (source.translationValid && source.translatedFor == screen.PaletteSerial()) return;
  const auto& hardware = screen.HardwarePalette();
  source.translatedFor = screen.PaletteSerial();
  source.translationIsIdentity = true;
  for (std::size_t i = 0; i < 256; ++i) {
    std::uint8_t index = static_cast<std::uint8_t>(i);
    if (i < source.colors.size()) {
      const RGBQUAD& c = source.colors[i];
      const PALETTEENTRY& e = hardware[i];
      if (c.rgbRed != e.peRed || c.rgbGreen != e.peGreen || c.rgbBlue != e.peBlue) {
        index = static_cast<std::uint8_t>(NearestIndex(hardware, c.rgbRed, c.rgbGreen, c.rgbBlue));
      }
    }
    source.translation[i] = index;
    source.translationIsIdentity = source.translationIsIdentity && index == i;
  }
  source.translationValid = true;
}

std::int16_t Clamp16(long long v) { return static_cast<std::int16_t>(std::clamp<long long>(v, -32768, 32767)); }

// A blit of a bitmap shown directly (WinGShowDirect) into a window DC: when what shows of the
// window is one rectangle, and the bitmap's colours need no translation, the screen reads the
// part of it that the bitmap reaches straight from the bitmap. The blit that first covers all
// of that part starts it; later ones only say which pixels changed. False: copy as usual.
bool ShowDirectly(BitmapObject& source, DeviceContext& to, int xDst, int yDst, int width, int height, int xSrc,
                  int ySrc, std::optional<std::span<const RECT>> changed) {
  ResolveWindowClip(to);
  if (to.visible.size() != 1 || !CurrentWindowGeometry()) return false;
  UpdateTranslation(source);
  if (!source.translationIsIdentity) return false;
  // The whole bitmap placed where this blit puts it, seen through the window.
  const long long offsetX = to.origin.x + static_cast<long long>(xDst) - xSrc;
  const long long offsetY = to.origin.y + static_cast<long long>(yDst) - ySrc;
  const RECT placed{Clamp16(offsetX), Clamp16(offsetY), Clamp16(offsetX + source.width),
                    Clamp16(offsetY + source.height)};
  const RECT area = IntersectRects(placed, to.visible.front());
  if (IsRectEmpty(area)) return false;
  // What this blit covers: its source rectangle clipped to the bitmap, placed, within the area.
  const long long sx0 = std::max<long long>(xSrc, 0), sy0 = std::max<long long>(ySrc, 0);
  const long long sx1 = std::min<long long>(static_cast<long long>(xSrc) + width, source.width);
  const long long sy1 = std::min<long long>(static_cast<long long>(ySrc) + height, source.height);
  if (sx1 <= sx0 || sy1 <= sy0) return true;  // nothing to copy
  const RECT piece = IntersectRects(
      RECT{Clamp16(offsetX + sx0), Clamp16(offsetY + sy0), Clamp16(offsetX + sx1), Clamp16(offsetY + sy1)}, area);
  if (IsRectEmpty(piece)) return true;

  PaletteScreen& screen = TheScreen();
  const int sourceX = static_cast<int>(area.left - offsetX);
  const int sourceY = static_cast<int>(area.top - offsetY);
  if (screen.BackedBy(source.Row(0), area, sourceX, sourceY)) {
    if (changed) {
      screen.NoteBackedCopy(piece, *changed, offsetX, offsetY);
    } else {
      screen.NoteBackedCopy(piece);
    }
    return true;
  }
  if (!(piece == area)) return false;
  // Holds while the windows stay as they are now, and the bitmap keeps its colours' meaning.
  const std::uint64_t generation = CurrentWindowGeometry()->Generation();
  if (generation == 0) return false;  // a geometry that cannot tell when it changes
  BitmapObject* bitmap = &source;
  screen.BeginBacking(source.Row(0), source.Pitch(), area, sourceX, sourceY, [generation, bitmap] {
    if (!CurrentWindowGeometry() || CurrentWindowGeometry()->Generation() != generation) return false;
    UpdateTranslation(*bitmap);
    return bitmap->translationIsIdentity;
  });
  return true;
}

// WinGBitBlt; `changed`, when given, as WinGBitBltChanged's.
BOOL Blit(HDC dst, int xDst, int yDst, int width, int height, HDC src, int xSrc, int ySrc,
          std::optional<std::span<const RECT>> changed);

}  // namespace

BOOL WinGShowDirect(HDC wing, BOOL on) {
  GdiTable& table = Table();
  DeviceContext* dc = table.FindDC(wing);
  if (!dc || dc->kind != DcKind::Memory) return FALSE;
  BitmapObject* bitmap = table.Find<BitmapObject>(AsObject(dc->bitmap));
  if (!bitmap || !bitmap->dibSection) return FALSE;
  if (!on && bitmap->showDirect && HasScreen()) TheScreen().EndBackingBy(bitmap->Row(0));
  bitmap->showDirect = on != FALSE;
  return TRUE;
}

BOOL WinGBitBlt(HDC dst, int xDst, int yDst, int width, int height, HDC src, int xSrc, int ySrc) {
  return Blit(dst, xDst, yDst, width, height, src, xSrc, ySrc, std::nullopt);
}

BOOL WinGBitBltChanged(HDC dst, int xDst, int yDst, int width, int height, HDC src, int xSrc, int ySrc,
                       const RECT* changed, int count) {
  if (!changed || count < 0) count = 0;
  return Blit(dst, xDst, yDst, width, height, src, xSrc, ySrc,
              std::span<const RECT>(changed, static_cast<std::size_t>(count)));
}

namespace {

BOOL Blit(HDC dst, int xDst, int yDst, int width, int height, HDC src, int xSrc, int ySrc,
          std::optional<std::span<const RECT>> changed) {
  GdiTable& table = Table();
  DeviceContext* from = table.FindDC(src);
  DeviceContext* to = table.FindDC(dst);
  if (!from || !to || from->kind != DcKind::Memory) return FALSE;
  BitmapObject* source = table.Find<BitmapObject>(AsObject(from->bitmap));
  if (!source) return FALSE;

  Target target;
  RECT bitmapRect;
  std::span<const RECT> clip;
  if (to->kind == DcKind::Window && source->showDirect &&
      ShowDirectly(*source, *to, xDst, yDst, width, height, xSrc, ySrc, changed)) {
    return TRUE;
  }
  if (to->kind == DcKind::Memory) {
    BitmapObject* dest = table.Find<BitmapObject>(AsObject(to->bitmap));
    if (!dest) return FALSE;
    target.row0 = dest->Row(0);
    target.pitch = dest->Pitch();
    target.deviceFormat = !dest->dibSection;
    bitmapRect = RECT{0, 0, static_cast<std::int16_t>(dest->width), static_cast<std::int16_t>(dest->height)};
    clip = std::span<const RECT>(&bitmapRect, 1);
  } else {
    ResolveWindowClip(*to);
    PaletteScreen& screen = TheScreen();
    target.row0 = screen.Row(0);
    target.pitch = screen.Pitch();
    target.originX = to->origin.x;
    target.originY = to->origin.y;
    target.screen = &screen;
    clip = to->visible;
  }

  // Clip the source to its bitmap, moving the destination by as much as is cut at a left or top edge.
  long long sx = xSrc, sy = ySrc, w = width, h = height;
  long long dx = target.originX + xDst, dy = target.originY + yDst;
  if (sx < 0) { dx -= sx; w += sx; sx = 0; }
  if (sy < 0) { dy -= sy; h += sy; sy = 0; }
  w = std::min(w, source->width - sx);
  h = std::min(h, source->height - sy);
  if (w <= 0 || h <= 0) return TRUE;

  const std::uint8_t* lookup = nullptr;
  if (source->dibSection && target.deviceFormat) {
    UpdateTranslation(*source);
    if (!source->translationIsIdentity) lookup = source->translation.data();
  }
  const std::uint8_t* srcRow0 = source->Row(0);
  const std::ptrdiff_t srcPitch = source->Pitch();
  // Only a bitmap copied into itself can overlap.
  const bool apart = target.row0 != source->Row(0);
  for (const RECT& c : clip) {
    const long long x0 = std::max<long long>(dx, c.left), x1 = std::min<long long>(dx + w, c.right);
    const long long y0 = std::max<long long>(dy, c.top), y1 = std::min<long long>(dy + h, c.bottom);
    if (x0 >= x1 || y0 >= y1) continue;
    const std::size_t n = static_cast<std::size_t>(x1 - x0);
    const std::uint8_t* firstSrc = srcRow0 + (sy + y0 - dy) * srcPitch + (sx + x0 - dx);
    std::uint8_t* firstDst = target.row0 + y0 * target.pitch + x0;
    const int rows = static_cast<int>(y1 - y0);
    const auto copy = [&](int y) {
      const std::uint8_t* s = firstSrc + y * srcPitch;
      std::uint8_t* d = firstDst + y * target.pitch;
      if (lookup) {
        for (std::size_t i = 0; i < n; ++i) d[i] = lookup[s[i]];
      } else if (apart) {
        rowcopy::Copy(d, s, n);
      } else {
        std::memmove(d, s, n);
      }
    };
    // Only the target is asked for: the source is what the caller has just drawn, still cached.
    if (n <= prefetch::kNarrowRow) {
      prefetch::EachRowAsking(rows, [&](int r) { prefetch::NarrowRow(firstDst + r * target.pitch, n); }, copy);
    } else {
      for (int y = 0; y < rows; ++y) {
        prefetch::RowsAhead(firstDst, target.pitch, n, y, rows);
        copy(y);
      }
    }
    if (target.screen) {
      target.screen->MarkDirty(RECT{static_cast<std::int16_t>(x0), static_cast<std::int16_t>(y0),
                                    static_cast<std::int16_t>(x1), static_cast<std::int16_t>(y1)});
    }
  }
  return TRUE;
}

}  // namespace
