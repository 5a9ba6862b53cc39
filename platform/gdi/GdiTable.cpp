/*
 * Keeps GDI objects and device contexts in two maps whose keys come from one counter, so a DC and
 * an object never share a handle number. The constructor adds the stock objects and the default
 * bitmap, and other GDI code reaches everything through Table(). Each record has its own
 * allocation, so a pointer from a lookup survives later additions and lasts until that record is
 * removed.
 */
#include "platform/gdi/GdiTable.h"

#include <limits>

namespace gdi {

namespace {

struct StockBrush {
  int which;
  COLORREF color;
  bool hollow;
};
constexpr StockBrush kStockBrushes[] = {
    {WHITE_BRUSH, RGB(255, 255, 255), false}, {LTGRAY_BRUSH, RGB(192, 192, 192), false},
    {GRAY_BRUSH, RGB(128, 128, 128), false},  {DKGRAY_BRUSH, RGB(64, 64, 64), false},
    {BLACK_BRUSH, RGB(0, 0, 0), false},       {NULL_BRUSH, 0, true},
};

}  // namespace

GdiTable::GdiTable() {
  for (const StockBrush& b : kStockBrushes) {
    // The stock flag is what makes DeleteObject refuse these.
    m_stock[static_cast<std::size_t>(b.which)] = Add(GdiObject{BrushObject{b.color, b.hollow}, true});
  }
  PaletteObject defaultPalette;
  defaultPalette.entries.assign(std::begin(kStaticColors), std::end(kStaticColors));
  m_stock[DEFAULT_PALETTE] = Add(GdiObject{std::move(defaultPalette), true});

  BitmapObject one;
  one.width = one.height = 1;
  // One pixel, padded to a whole word like the rows of other device bitmaps.
  one.rowBytes = 2;
  one.pixels.assign(2, 0);
  m_defaultBitmap = As<HBITMAP>(Add(GdiObject{std::move(one), true}));
}

HGDIOBJ GdiTable::Add(GdiObject object) {
  const std::uintptr_t key = NextKey();
  m_objects.emplace(key, std::make_unique<GdiObject>(std::move(object)));
  return reinterpret_cast<HGDIOBJ>(key);
}

GdiObject* GdiTable::Find(HGDIOBJ handle) {
  auto it = m_objects.find(Key(handle));
  return it == m_objects.end() ? nullptr : it->second.get();
}

HDC GdiTable::AddDC(DeviceContext dc) {
  const std::uintptr_t key = NextKey();
  m_dcs.emplace(key, std::make_unique<DeviceContext>(std::move(dc)));
  return reinterpret_cast<HDC>(key);
}

DeviceContext* GdiTable::FindDC(HDC handle) {
  auto it = m_dcs.find(Key(handle));
  return it == m_dcs.end() ? nullptr : it->second.get();
}

// Null for a number out of range and also for a slot the constructor did not fill.
HGDIOBJ GdiTable::Stock(int which) const {
  if (which < 0 || which >= static_cast<int>(m_stock.size())) return nullptr;
  return m_stock[static_cast<std::size_t>(which)];
}

GdiTable& Table() {
  static GdiTable table;
  return table;
}

// An empty list gives 0, which is then no valid index. For (200, 0, 0) against black and (255, 0,
// 0) the distances are 40000 and 3025, so index 1 wins.
UINT NearestIndex(std::span<const PALETTEENTRY> entries, BYTE r, BYTE g, BYTE b) {
  UINT best = 0;
  int bestDistance = std::numeric_limits<int>::max();
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const int dr = entries[i].peRed - r, dg = entries[i].peGreen - g, db = entries[i].peBlue - b;
    const int distance = dr * dr + dg * dg + db * db;
    // Strictly nearer only, so the lowest index wins among equals; an exact colour is distance 0.
    if (distance < bestDistance) {
      bestDistance = distance;
      best = static_cast<UINT>(i);
      if (distance == 0) break;
    }
  }
  return best;
}

}  // namespace gdi
