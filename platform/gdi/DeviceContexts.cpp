// Screen, window and memory device contexts, their clipping and their colours.
#include <algorithm>
#include <limits>

#include "platform/Gdi.h"
#include "platform/Screen.h"
#include "platform/gdi/GdiTable.h"

namespace gdi {

namespace {

// Borrowed, not owned: it has to outlive its use here. While it is null, GetDC refuses windows and
// existing window DCs resolve to no visible area.
const WindowGeometry* g_geometry = nullptr;

// Rectangles that do not meet give an inverted result: spans 0 to 10 and 20 to 30 yield left 20,
// right 10. Callers test it with IsEmpty.
RECT Intersect(const RECT& a, const RECT& b) {
  return RECT{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
              std::min(a.bottom, b.bottom)};
}
bool IsEmpty(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

std::int16_t Clamp16(long long v) {
  return static_cast<std::int16_t>(
      std::clamp<long long>(v, std::numeric_limits<std::int16_t>::min(), std::numeric_limits<std::int16_t>::max()));
}
// DC coordinates kept far enough inside 16 bits that adding a window origin cannot wrap.
std::int16_t ClampDC(long long v) { return static_cast<std::int16_t>(std::clamp<long long>(v, -16384, 16383)); }

// Starting from stock handles gives a DC a usable palette and brush before anything is selected.
DeviceContext NewDC(DcKind kind) {
  DeviceContext dc;
  dc.kind = kind;
  dc.palette = As<HPALETTE>(Table().Stock(DEFAULT_PALETTE));
  dc.brush = As<HBRUSH>(Table().Stock(WHITE_BRUSH));
  return dc;
}

}  // namespace

void ResolveWindowClip(DeviceContext& dc) {
  const PaletteScreen& screen = TheScreen();
  const RECT screenRect{0, 0, Clamp16(screen.Width()), Clamp16(screen.Height())};
  if (dc.kind == DcKind::Memory) {
    dc.origin = POINT{};
    dc.visible.clear();
    return;
  }
  if (dc.kind == DcKind::Screen) {
    dc.origin = POINT{};
    dc.visible.assign(1, screenRect);
    return;
  }
  const std::uint64_t generation = g_geometry ? g_geometry->Generation() : 0;
  // Generation 0 means there is nothing to compare with, so the geometry is queried again. It is
  // also the value in a new DC, which must not pass for already resolved.
  if (generation != 0 && generation == dc.geometryGeneration) return;
  dc.geometryGeneration = generation;
  // The old rectangles go before the queries, so a window that has vanished or cannot be measured
  // ends up with none.
  dc.visible.clear();
  POINT origin;
  SIZE size;
  if (!g_geometry || !g_geometry->IsWindow(dc.window) || !g_geometry->ClientOrigin(dc.window, origin) ||
      !g_geometry->ClientSize(dc.window, size)) {
    return;
  }
  dc.origin = origin;
  // Limit what the window manager says to the client area and the screen.
  const RECT client = Intersect(
      RECT{origin.x, origin.y, Clamp16(origin.x + size.cx), Clamp16(origin.y + size.cy)}, screenRect);
  // These are compared in screen coordinates, like the client rectangle above, and parts that fall
  // outside are dropped.
  for (const RECT& r : g_geometry->VisibleClientRects(dc.window)) {
    const RECT c = Intersect(r, client);
    if (!IsEmpty(c)) dc.visible.push_back(c);
  }
}

const WindowGeometry* CurrentWindowGeometry() { return g_geometry; }

}  // namespace gdi

using namespace gdi;

void SetWindowGeometry(const WindowGeometry* geometry) { g_geometry = geometry; }

HDC GetDC(HWND window) {
  if (!window) return Table().AddDC(NewDC(DcKind::Screen));
  if (!g_geometry || !g_geometry->IsWindow(window)) return nullptr;
  DeviceContext dc = NewDC(DcKind::Window);
  dc.window = window;
  return Table().AddDC(std::move(dc));
}

// The window must be the one given to GetDC, which is null for a screen DC. Memory DCs are refused
// here and go through DeleteDC.
int ReleaseDC(HWND window, HDC dc) {
  DeviceContext* d = Table().FindDC(dc);
  if (!d || d->kind == DcKind::Memory || d->window != window) return 0;
  Table().RemoveDC(dc);
  return 1;
}

HDC CreateCompatibleDC(HDC dc) {
  if (dc && !Table().FindDC(dc)) return nullptr;
  DeviceContext memory = NewDC(DcKind::Memory);
  // All new memory DCs share this one bitmap, and its selectedInto is not set here.
  memory.bitmap = Table().DefaultBitmap();
  return Table().AddDC(std::move(memory));
}

BOOL DeleteDC(HDC dc) {
  GdiTable& table = Table();
  DeviceContext* d = table.FindDC(dc);
  if (!d || d->kind != DcKind::Memory) return FALSE;
  // The bitmap is released only if it is marked as belonging to this DC, since the shared default
  // bitmap may be marked for another one.
  if (BitmapObject* b = table.Find<BitmapObject>(AsObject(d->bitmap)); b && b->selectedInto == dc) {
    b->selectedInto = nullptr;
  }
  table.RemoveDC(dc);
  return TRUE;
}

Canvas8 GetDCCanvas(HDC dc) {
  DeviceContext* d = Table().FindDC(dc);
  if (!d) return Canvas8();
  if (d->kind == DcKind::Memory) {
    BitmapObject* b = Table().Find<BitmapObject>(AsObject(d->bitmap));
    if (!b) return Canvas8();
    // Row(0) and the signed pitch hide the storage order. A bottom-up bitmap of 3 rows of 4 bytes
    // starts at offset 8 with pitch -4.
    return Canvas8(b->Row(0), static_cast<int>(b->Pitch()), b->width, b->height);
  }
  // The clip is resolved for each canvas, so a canvas should be fetched anew after windows move.
  ResolveWindowClip(*d);
  Canvas8 canvas = Canvas8::ForScreen(TheScreen());
  canvas.SetOrigin(d->origin.x, d->origin.y);
  // An empty clip list would mean the whole screen: a hidden window gets one empty rectangle instead.
  canvas.SetClip(d->visible.empty() ? std::vector<RECT>{RECT{}} : d->visible);
  return canvas;
}

// Turns a colour into the pixel value to store in this DC. The high byte selects the route: 1
// takes the low 16 bits as a logical palette index, 2 picks the nearest logical entry, and
// anything else is plain RGB. So 0x01000005 means logical entry 5.
std::uint8_t GetDCColorIndex(HDC dc, COLORREF color) {
  DeviceContext* d = Table().FindDC(dc);
  if (!d) return 0;
  const PaletteObject& logical = SelectedPalette(*d);
  BYTE r = GetRValue(color), g = GetGValue(color), b = GetBValue(color);
  int logicalIndex = -1;
  switch (color >> 24) {
    case 0x01:
      logicalIndex = static_cast<int>(color & 0xFFFF);
      // An index past the end falls back to entry 0, which keeps the lookup below in range.
      if (logicalIndex >= static_cast<int>(logical.entries.size())) logicalIndex = 0;
      break;
    case 0x02:
      logicalIndex = static_cast<int>(NearestIndex(logical.entries, r, g, b));
      break;
    default:
      break;
  }
  // The logical entry's own colour replaces the requested one, so a DIB section is matched against
  // what the palette really holds.
  if (logicalIndex >= 0) {
    const PALETTEENTRY& e = logical.entries[static_cast<std::size_t>(logicalIndex)];
    r = e.peRed;
    g = e.peGreen;
    b = e.peBlue;
  }
  // A DIB section holds indices into its own colour table.
  if (d->kind == DcKind::Memory) {
    if (const BitmapObject* bm = Table().Find<BitmapObject>(AsObject(d->bitmap)); bm && bm->dibSection) {
      std::vector<PALETTEENTRY> table(bm->colors.size());
      std::transform(bm->colors.begin(), bm->colors.end(), table.begin(),
                     [](const RGBQUAD& q) { return PALETTEENTRY{q.rgbRed, q.rgbGreen, q.rgbBlue, 0}; });
      return table.empty() ? 0 : static_cast<std::uint8_t>(NearestIndex(table, r, g, b));
    }
  }
  if (logicalIndex >= 0) {
    // Going through the translation gives the same hardware index as the palette's mapping. It may
    // not be built yet, as after SelectPalette.
    EnsureTranslation(*d);
    return d->translation[static_cast<std::size_t>(logicalIndex)];
  }
  return static_cast<std::uint8_t>(NearestIndex(TheScreen().HardwarePalette(), r, g, b));
}

BOOL PatBlt(HDC dc, int x, int y, int width, int height, DWORD rop) {
  DeviceContext* d = Table().FindDC(dc);
  if (!d) return FALSE;
  std::uint8_t index = 0;
  if (rop == BLACKNESS) {
    index = GetDCColorIndex(dc, RGB(0, 0, 0));
  } else if (rop == PATCOPY) {
    const BrushObject* brush = Table().Find<BrushObject>(AsObject(d->brush));
    // A hollow brush, or one deleted while selected, draws nothing and still counts as success.
    if (!brush || brush->hollow) return TRUE;
    index = GetDCColorIndex(dc, brush->color);
  } else {
    return FALSE;
  }
  // A negative extent reaches left or up from the point.
  long long x0 = x, x1 = static_cast<long long>(x) + width, y0 = y, y1 = static_cast<long long>(y) + height;
  // With x = 10 and width = -4 the ends are 10 and 6, swapped to fill from 6 up to 10. The sums
  // are 64-bit, so large extents do not overflow.
  if (x1 < x0) std::swap(x0, x1);
  if (y1 < y0) std::swap(y0, y1);
  GetDCCanvas(dc).FillRect(RECT{ClampDC(x0), ClampDC(y0), ClampDC(x1), ClampDC(y1)}, index);
  return TRUE;
}
