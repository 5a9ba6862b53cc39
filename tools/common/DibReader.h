// Reading the program's packed DIBs, icons and cursors for inspection:
// header checks, pixel access, conversion to RGBA.
#pragma once

#include <optional>
#include <span>
#include <vector>

#include "platform/WinTypes.h"
#include "tools/common/PngWriter.h"

struct DibView {
  BITMAPINFOHEADER header;
  std::vector<RGBQUAD> colours;            // the colour table as stored
  std::span<const std::uint8_t> pixels;    // the colour rows (for icons: without the mask)
  std::span<const std::uint8_t> mask;      // icons and cursors: the 1-bit mask rows, else empty
  int width = 0, height = 0;               // the picture's size (icons: half the stored height)

  int RowBytes(int bitCount) const { return ((width * bitCount + 31) / 32) * 4; }
  // The colour index of pixel (x, y), y = 0 the top row.
  int Index(int x, int y) const;
  // True when the mask marks pixel (x, y) transparent.
  bool Masked(int x, int y) const;
};

// A packed DIB (info header, colour table, rows); empty when sizes do not add up.
std::optional<DibView> ParsePackedDib(std::span<const std::uint8_t> bytes);
// An icon image, or a cursor image (which starts with its hot spot).
std::optional<DibView> ParseIconImage(std::span<const std::uint8_t> bytes, bool cursor);

// Opaque RGBA; with maskTransparent the masked pixels get alpha 0.
RgbaImage ToRgba(const DibView& dib, bool maskTransparent);
