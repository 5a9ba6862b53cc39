// Graphics device interface over the 8-bit palette screen: GDI objects
// (palettes, bitmaps, brushes), device contexts, palette realisation,
// nearest-colour queries and GetDIBits. Implemented in platform/gdi/.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/Canvas.h"
#include "platform/WinTypes.h"

// The 20 static colours of the display: entries 0-9 and 246-255 of the hardware palette.
extern const PALETTEENTRY kStaticColors[20];

// Palettes.
HPALETTE CreatePalette(const LOGPALETTE* logPalette);
UINT GetPaletteEntries(HPALETTE palette, UINT start, UINT count, PALETTEENTRY* entries);
// Exact colour first (lowest index among equals), nearest by RGB distance otherwise.
UINT GetNearestPaletteIndex(HPALETTE palette, COLORREF color);
UINT GetSystemPaletteEntries(HDC dc, UINT start, UINT count, PALETTEENTRY* entries);
HPALETTE SelectPalette(HDC dc, HPALETTE palette, BOOL forceBackground);
// Maps the selected palette into the hardware palette; returns how many entries changed.
UINT RealizePalette(HDC dc);

// Objects.
HGDIOBJ GetStockObject(int which);
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);
BOOL DeleteObject(HGDIOBJ object);
// Bitmap: fills a BITMAP; palette: writes its entry count as a WORD. Returns bytes written, 0 on failure.
int GetObject(HGDIOBJ object, int size, void* out);
HBRUSH CreateSolidBrush(COLORREF color);

// Device contexts. GetDC(nullptr) is the whole screen.
HDC GetDC(HWND window);
int ReleaseDC(HWND window, HDC dc);
HDC CreateCompatibleDC(HDC dc);
BOOL DeleteDC(HDC dc);
HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height);
// Fills with the selected brush (PATCOPY) or black (BLACKNESS); DC coordinates.
BOOL PatBlt(HDC dc, int x, int y, int width, int height, DWORD rop);
int GetDIBits(HDC dc, HBITMAP bitmap, UINT startScan, UINT scanLines, void* bits, BITMAPINFO* info, UINT usage);
// The clipped 8-bit target behind a DC (screen for window DCs, the selected bitmap for memory DCs).
Canvas8 GetDCCanvas(HDC dc);
// Palette index that a colour draws with on this DC (nearest in the realised hardware palette).
std::uint8_t GetDCColorIndex(HDC dc, COLORREF color);

// How window DCs find where their window is. The window manager installs an implementation.
class WindowGeometry {
 public:
  virtual ~WindowGeometry() = default;
  virtual bool IsWindow(HWND window) const = 0;
  // Screen position of the client area's top-left pixel.
  virtual bool ClientOrigin(HWND window, POINT& origin) const = 0;
  virtual bool ClientSize(HWND window, SIZE& size) const = 0;
  // Screen rectangles where the client area is visible (not covered by windows above it).
  virtual std::vector<RECT> VisibleClientRects(HWND window) const = 0;
  // Changes whenever any window moves, resizes, shows, hides or changes its z-order, so that
  // device contexts may keep what they queried; 0 means unknown: query on every drawing call.
  virtual std::uint64_t Generation() const { return 0; }
};
void SetWindowGeometry(const WindowGeometry* geometry);
