// The objects behind GDI handles: palettes, bitmaps, brushes and device
// contexts. Handles are numbers handed out once and never reused, so a
// stale or foreign handle is simply not found instead of pointing at freed
// memory. Internal to the GDI implementation.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <unordered_map>
#include <variant>
#include <vector>

#include "platform/Gdi.h"
#include "platform/WinTypes.h"

namespace gdi {

struct PaletteObject {
  std::vector<PALETTEENTRY> entries;
};

// An 8-bit bitmap. Device bitmaps (CreateCompatibleBitmap) hold hardware
// palette indices, rows top-down; DIB sections (WinGCreateBitmap) are laid
// out exactly as their header said and keep its colour table.
struct BitmapObject {
  int width = 0;
  int height = 0;
  int rowBytes = 0;
  bool topDown = true;
  bool dibSection = false;
  // The screen may read it in place (WinGShowDirect).
  bool showDirect = false;
  std::vector<std::uint8_t> pixels;
  std::vector<RGBQUAD> colors;  // DIB sections only
  HDC selectedInto = nullptr;

  // Colour table -> hardware index, rebuilt when the hardware palette changes (PaletteSerial of the screen).
  std::uint64_t translatedFor = 0;
  std::array<std::uint8_t, 256> translation{};
  bool translationValid = false;
  bool translationIsIdentity = false;

  // Row y of the picture (0 = top), whatever the storage order.
  std::uint8_t* Row(int y) {
    const int stored = topDown ? y : height - 1 - y;
    return pixels.data() + static_cast<std::size_t>(stored) * rowBytes;
  }
  // Signed distance in bytes from picture row y to row y + 1.
  std::ptrdiff_t Pitch() const { return topDown ? rowBytes : -static_cast<std::ptrdiff_t>(rowBytes); }
};

struct BrushObject {
  COLORREF color = 0;
  bool hollow = false;
};

struct GdiObject {
  std::variant<PaletteObject, BitmapObject, BrushObject> value;
  bool stock = false;
};

enum class DcKind { Screen, Window, Memory };

struct DeviceContext {
  DcKind kind = DcKind::Screen;
  HWND window = nullptr;
  HBITMAP bitmap = nullptr;  // memory DCs
  HPALETTE palette = nullptr;  // never null: the default palette until one is selected
  bool paletteBackground = false;
  HBRUSH brush = nullptr;
  // Logical palette index -> hardware index, made by RealizePalette (or on first use).
  std::array<std::uint8_t, 256> translation{};
  bool translationValid = false;
  // Window geometry as last queried, kept while the geometry's generation stays the same.
  std::uint64_t geometryGeneration = 0;
  POINT origin;
  std::vector<RECT> visible;
};

class GdiTable {
 public:
  GdiTable();

  HGDIOBJ Add(GdiObject object);
  GdiObject* Find(HGDIOBJ handle);
  template <class T>
  T* Find(HGDIOBJ handle) {
    GdiObject* object = Find(handle);
    return object ? std::get_if<T>(&object->value) : nullptr;
  }
  void Remove(HGDIOBJ handle) { m_objects.erase(Key(handle)); }

  HDC AddDC(DeviceContext dc);
  DeviceContext* FindDC(HDC handle);
  void RemoveDC(HDC handle) { m_dcs.erase(Key(handle)); }

  HGDIOBJ Stock(int which) const;
  // The 1 x 1 bitmap a new memory DC starts with.
  HBITMAP DefaultBitmap() const { return m_defaultBitmap; }

 private:
  template <class H>
  static std::uintptr_t Key(H handle) {
    return reinterpret_cast<std::uintptr_t>(handle);
  }
  std::uintptr_t NextKey() { return m_next++; }

  std::uintptr_t m_next = 0x100;
  std::unordered_map<std::uintptr_t, std::unique_ptr<GdiObject>> m_objects;
  std::unordered_map<std::uintptr_t, std::unique_ptr<DeviceContext>> m_dcs;
  std::array<HGDIOBJ, 16> m_stock{};
  HBITMAP m_defaultBitmap = nullptr;
};

GdiTable& Table();

template <class H>
HGDIOBJ AsObject(H handle) {
  return reinterpret_cast<HGDIOBJ>(handle);
}
template <class H>
H As(HGDIOBJ handle) {
  return reinterpret_cast<H>(handle);
}

// Nearest entry by squared RGB distance; an exact colour wins, the lowest index among equals.
UINT NearestIndex(std::span<const PALETTEENTRY> entries, BYTE r, BYTE g, BYTE b);

// The palette a DC draws with: its selected one, or the default palette.
const PaletteObject& SelectedPalette(const DeviceContext& dc);
// Makes sure dc.translation holds a mapping for its palette (nearest hardware entries when it was never realised).
void EnsureTranslation(DeviceContext& dc);

// Screen position of the DC's (0, 0) and the screen rectangles it may draw on (clipped to the screen).
// Memory DCs: origin (0, 0) and no rectangles.
void ResolveWindowClip(DeviceContext& dc);
// The window geometry the DCs are clipped by, or null.
const WindowGeometry* CurrentWindowGeometry();

}  // namespace gdi
