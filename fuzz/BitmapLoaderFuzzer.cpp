// The bitmap loader on an arbitrary byte stream, then the remap to a palette.
// Every block it returns must hold every row it reports, before and after the
// remap, and the remap must give each pixel the palette entry nearest to its colour.
#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "fuzz/FuzzCheck.h"
#include "gfx/DibRemap.h"
#include "gfx/PackedDib.h"
#include "platform/Gdi.h"
#include "platform/Screen.h"

namespace {

// A palette with every colour the nearest-entry query has to choose between:
// a 6 x 6 x 6 cube, grey steps and a few repeats, so that ties happen.
HPALETTE TestPalette() {
  static const HPALETTE palette = [] {
    InstallScreen(64, 48);
    LOGPALETTE log{};
    log.palNumEntries = 256;
    for (int i = 0; i < 256; ++i) {
      PALETTEENTRY& e = log.palPalEntry[i];
      if (i < 216) {
        e = {static_cast<BYTE>(i / 36 * 51), static_cast<BYTE>(i / 6 % 6 * 51), static_cast<BYTE>(i % 6 * 51), 0};
      } else {
        const auto grey = static_cast<BYTE>((i - 216) * 6);
        e = {grey, grey, grey, 0};
      }
    }
    return CreatePalette(&log);
  }();
  return palette;
}

// The nearest entry of the test palette, remembered for the colours seen lately:
// the query is the costliest step of a run, and the remap itself makes it too.
BYTE Nearest(HPALETTE palette, const RGBQUAD& c) {
  struct Slot {
    COLORREF colour = 0xFFFFFFFF;  // no colour: the top byte of a real one is 0
    BYTE index = 0;
  };
  static std::array<Slot, 4096> cache;
  const COLORREF colour = RGB(c.rgbRed, c.rgbGreen, c.rgbBlue);
  Slot& slot = cache[(colour * 2654435761u) >> 20 & 4095];
  if (slot.colour != colour) slot = {colour, static_cast<BYTE>(GetNearestPaletteIndex(palette, colour))};
  return slot.index;
}

std::int64_t Rows(const BITMAPINFOHEADER* dib) { return dib->biHeight < 0 ? -std::int64_t{dib->biHeight} : dib->biHeight; }

// Reads every byte of every row the header describes; out-of-block reads are the sanitizer's to catch.
unsigned TouchRows(const BITMAPINFOHEADER* dib) {
  const std::int64_t rowBytes = DibRowBytes(dib);
  FUZZ_CHECK(static_cast<std::int64_t>(dib->biSizeImage) >= rowBytes * Rows(dib));
  const BYTE* bits = DibBits(dib);
  unsigned sum = 0;
  for (std::int64_t i = 0; i < rowBytes * Rows(dib); ++i) sum += bits[i];
  return sum;
}

void CheckInvariants(const BITMAPINFOHEADER* dib) {
  FUZZ_CHECK(dib->biSize == 40);
  FUZZ_CHECK(dib->biCompression != BI_RLE8);
  FUZZ_CHECK(dib->biClrUsed == DibColorCount(dib));
  FUZZ_CHECK(dib->biWidth > 0 && dib->biHeight != 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const HPALETTE palette = TestPalette();
  MemoryStream stream({data, size});
  BITMAPINFOHEADER* dib = LoadPackedDib(stream);
  if (!dib) return 0;
  CheckInvariants(dib);
  volatile unsigned sink = TouchRows(dib);

  // What the remap must make of an 8-bit picture: each value through its colour's nearest entry.
  const bool eightBit = dib->biBitCount == 8 && dib->biCompression == BI_RGB;
  std::vector<BYTE> expected;
  if (eightBit) {
    const DWORD colors = DibColorCount(dib);
    const RGBQUAD* table = DibColors(dib);
    BYTE nearest[256]{};
    for (DWORD i = 0; i < colors; ++i) nearest[i] = Nearest(palette, table[i]);
    const BYTE* bits = DibBits(dib);
    expected.resize(dib->biSizeImage);
    for (std::size_t i = 0; i < expected.size(); ++i) expected[i] = bits[i] < colors ? nearest[bits[i]] : 0;
  }

  RemapDibToPalette(dib, palette);
  CheckInvariants(dib);
  sink = sink + TouchRows(dib);
  if (dib->biClrUsed == 256 && (dib->biBitCount == 8 || dib->biBitCount == 4)) {
    PALETTEENTRY entries[256];
    FUZZ_CHECK(GetPaletteEntries(palette, 0, 256, entries) == 256);
    const RGBQUAD* table = DibColors(dib);
    for (int i = 0; i < 256; ++i) {
      FUZZ_CHECK(table[i].rgbRed == entries[i].peRed && table[i].rgbGreen == entries[i].peGreen &&
                 table[i].rgbBlue == entries[i].peBlue);
    }
  }
  if (eightBit && dib->biClrUsed == 256) {
    FUZZ_CHECK(std::memcmp(DibBits(dib), expected.data(), expected.size()) == 0);
  }
  FreePackedDib(dib);
  return 0;
}
