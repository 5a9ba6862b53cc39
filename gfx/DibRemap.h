// Rewrites a packed DIB so that its pixel values index a palette and its
// colour table is that palette.
#pragma once

#include "platform/WinTypes.h"

// Null pDib or hPalette changes nothing. The colour table becomes the palette's
// entries; the block is resized for it, and pDib follows the block when it moves.
// Pixel values with no colour-table entry become 0. When the block cannot be
// grown the image stays as it was.
void RemapDibToPalette(BITMAPINFOHEADER*& pDib, HPALETTE hPalette);
