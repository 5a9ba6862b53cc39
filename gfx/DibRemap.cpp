/*
 * Translates a packed DIB's pixels to the nearest entries of a palette, then replaces its colour
 * table with that palette. The order matters: the translation is built from the old colours, the
 * pixels are moved to fit the new table size, and only then are pixels and table rewritten in
 * place.
 */
#include "gfx/DibRemap.h"

#include <array>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "gfx/PackedDib.h"
#include "platform/Gdi.h"

namespace {

using Translation = std::array<BYTE, 256>;

// Walks an RLE8 stream, translating run values and absolute pixels only.
void TranslateRle8(BYTE* p, std::size_t size, const Translation& t) {
  // Codes come in byte pairs. A pair 3, 5 is a run of three pixels of value 5, so only the 5 is
  // translated; counts and escape codes must stay as they are.
  std::size_t i = 0;
  while (i + 2 <= size) {
    const BYTE a = p[i];
    const BYTE b = p[i + 1];
    if (a > 0) {
      p[i + 1] = t[b];
      i += 2;
    } else if (b == 0) {
      i += 2;
    } else if (b == 1) {
      return;
    } else if (b == 2) {
      // A position jump: the two bytes after the code are offsets, not pixels, and are stepped
      // over untranslated.
      i += 4;
    } else {
      i += 2;
      for (std::size_t k = 0; k < b && i + k < size; ++k) p[i + k] = t[p[i + k]];
      // Absolute pixels are padded to an even length: 3 pixels take 4 bytes, 4 pixels take 4.
      i += b + (b & 1);
    }
  }
}

}  // namespace

void RemapDibToPalette(BITMAPINFOHEADER*& pDib, HPALETTE hPalette) {
  if (!pDib || !hPalette) return;
  WORD entries = 0;
  if (GetObject(reinterpret_cast<HGDIOBJ>(hPalette), sizeof entries, &entries) == 0 || entries == 0) return;
  const std::size_t n = entries;
  const DWORD c = DibColorCount(pDib);
  // The stored size is preferred, as the length of compressed pixels cannot be worked out from the
  // width and height.
  const std::size_t size = pDib->biSizeImage != 0 ? pDib->biSizeImage : static_cast<std::size_t>(
                                                                             DibRowBytes(pDib) * std::llabs(pDib->biHeight));

  Translation t{};  // values without a colour-table entry map to 0
  const RGBQUAD* colors = DibColors(pDib);
  for (DWORD i = 0; i < c && i < 256; ++i)
    t[i] = static_cast<BYTE>(GetNearestPaletteIndex(hPalette, RGB(colors[i].rgbRed, colors[i].rgbGreen, colors[i].rgbBlue)));

  const std::size_t oldOffset = DibBitsOffset(pDib);
  // With a 40-byte header and 256 palette entries, the pixels start at 40 + 1024 = 1064.
  const std::size_t newOffset = pDib->biSize + 4 * n;
  if (newOffset > oldOffset) {
    // When growing, room is made before the pixels move up; when shrinking, they move down before
    // the tail is cut off. The ranges can overlap, hence memmove.
    void* grown = std::realloc(pDib, newOffset + size);
    if (!grown) return;
    pDib = static_cast<BITMAPINFOHEADER*>(grown);
    auto* base = reinterpret_cast<BYTE*>(pDib);
    std::memmove(base + newOffset, base + oldOffset, size);
  } else if (newOffset < oldOffset) {
    auto* base = reinterpret_cast<BYTE*>(pDib);
    std::memmove(base + newOffset, base + oldOffset, size);
    // Shrinking cannot lose data; should it fail, the larger block stays valid.
    if (void* shrunk = std::realloc(pDib, newOffset + size)) pDib = static_cast<BITMAPINFOHEADER*>(shrunk);
  }
  pDib->biClrUsed = static_cast<DWORD>(n);

  BYTE* bits = reinterpret_cast<BYTE*>(pDib) + newOffset;
  if (pDib->biCompression == BI_RGB && pDib->biBitCount == 8) {
    for (std::size_t i = 0; i < size; ++i) bits[i] = t[bits[i]];
  } else if (pDib->biCompression == BI_RGB && pDib->biBitCount == 4) {
    for (std::size_t i = 0; i < size; ++i)
      bits[i] = static_cast<BYTE>(t[bits[i] & 0xF] | (t[bits[i] >> 4] << 4));
  } else if (pDib->biCompression == BI_RLE8) {
    TranslateRle8(bits, size, t);
  }

  // The table is written last, because before the move its new entries could have overwritten
  // pixels.
  std::vector<PALETTEENTRY> pal(n);
  GetPaletteEntries(hPalette, 0, static_cast<UINT>(n), pal.data());
  RGBQUAD* table = DibColors(pDib);
  for (std::size_t i = 0; i < n; ++i) table[i] = RGBQUAD{pal[i].peBlue, pal[i].peGreen, pal[i].peRed, 0};
}
