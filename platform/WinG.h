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
