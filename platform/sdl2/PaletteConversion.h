// Turning 8-bit screen pixels into the 32-bit pixels of a desktop window,
// through the hardware palette.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "platform/WinTypes.h"

class PaletteScreen;

// Where red, green and blue sit in a 32-bit pixel (0x00RRGGBB by default).
struct PixelLayout {
  int redShift = 16;
  int greenShift = 8;
  int blueShift = 0;
};

using Palette256 = std::array<PALETTEENTRY, 256>;
using PixelTable = std::array<std::uint32_t, 256>;

PixelTable MakePixelTable(const Palette256& palette, PixelLayout layout);

// The obvious per-pixel form: each pixel's palette entry composed on the spot.
// Kept as the yardstick of the faster forms.
void ConvertRowPlain(const std::uint8_t* src, std::uint32_t* dst, int count, const Palette256& palette,
                     PixelLayout layout);

// One lookup per pixel in a prepared table, four pixels per round.
void ConvertRow(const std::uint8_t* src, std::uint32_t* dst, int count, const PixelTable& table);

// Two pixels per lookup: 65536 entries of two converted pixels (512 KB).
class PairTable {
 public:
  explicit PairTable(const PixelTable& table);
  void ConvertRow(const std::uint8_t* src, std::uint32_t* dst, int count) const;

 private:
  std::unique_ptr<std::uint64_t[]> m_pairs;
  PixelTable m_single;
};

// Each source pixel written `scale` times side by side (nearest-neighbour).
void ConvertRowScaled(const std::uint8_t* src, std::uint32_t* dst, int count, const PixelTable& table, int scale);

// Converts the screen rectangle `area` (clipped to the screen) into a 32-bit
// target whose pixel (0, 0) shows screen pixel (originX, originY), each
// screen pixel shown as scale x scale target pixels. The target has
// targetWidth x targetHeight pixels and pitchBytes per row; what falls
// outside it is left out. Returns the target rectangle written (empty when
// nothing was). At scale 1 the pair table, when given, does the work.
RECT ConvertArea(const PaletteScreen& screen, RECT area, const PixelTable& table, const PairTable* pairs,
                 int originX, int originY, int scale, std::uint8_t* target, int pitchBytes, int targetWidth,
                 int targetHeight);
