// Packed DIBs made from device bitmaps.
#pragma once

#include "platform/WinTypes.h"

// A bottom-up packed DIB of the bitmap (positive biHeight whatever the bitmap's
// own row order). nBitCount 0 takes the bitmap's own depth; a null palette is the
// default palette; nUsage is DIB_RGB_COLORS or DIB_PAL_COLORS. Null on failure.
BITMAPINFOHEADER* CaptureBitmapAsDib(HBITMAP hBitmap, DWORD dwCompression = BI_RGB, WORD nBitCount = 0,
                                     HPALETTE hPalette = nullptr, UINT nUsage = DIB_RGB_COLORS);
