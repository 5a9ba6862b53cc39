// The four calls of the fast device-independent bitmap library that the
// surface uses, over our 8-bit screen.
#pragma once

#include "platform/WinTypes.h"

// Fills the header with the format that presents fastest; non-zero on success.
BOOL WinGRecommendDIBFormat(BITMAPINFO* info);
HDC WinGCreateDC();
// A bitmap laid out exactly as info says, its pixels writable through *bits.
HBITMAP WinGCreateBitmap(HDC dc, const BITMAPINFO* info, void** bits);
// Copies from the WinG DC's bitmap into the destination DC, clipped to the window and the screen.
BOOL WinGBitBlt(HDC dst, int xDst, int yDst, int width, int height, HDC src, int xSrc, int ySrc);

// Our own addition: the bitmap selected into `wing` may be shown on the screen straight from
// its pixels. Once a blit of it has covered a wholly visible window (the part of the window it
// reaches), the screen there reads the bitmap itself, and later blits into that part only say
// what changed; nothing is copied until something else reads or writes those screen pixels.
// This holds until the windows move, stack or show differently, the palette needs the
// bitmap's colours translated, or the bitmap is deleted or turned back (on = FALSE).
// The caller promises to blit every change it makes to the bitmap before it returns to the
// message loop: between its blits, the screen may show the bitmap's newest pixels.
BOOL WinGShowDirect(HDC wing, BOOL on);

// Our own addition: WinGBitBlt, with the caller's word that of the copied rectangle only the
// `count` rectangles `changed` (in the bitmap's coordinates) can differ from what this bitmap
// last put there. Where the screen shows the bitmap directly, only those parts are marked for
// the display to redraw; everywhere else it is WinGBitBlt. The screen's own copy, if anyone
// asks for it, still receives the whole rectangle.
BOOL WinGBitBltChanged(HDC dst, int xDst, int yDst, int width, int height, HDC src, int xSrc, int ySrc,
                       const RECT* changed, int count);
