// Where a sprite's last draw left its pixels, coarsely: for each band of 32 surface rows, the
// rows and the columns from the first to the last opaque pixel it drew there. Between one
// present and the next a sprite changes the surface only where it erases what it drew and
// where it draws again, so these bands tell the screen which parts of the sprite's rectangle
// can have changed, without reading a pixel.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "gfx/OpaqueSpans.h"
#include "platform/WinTypes.h"

class DrawnBands {
 public:
  static constexpr int kRowsPerBand = 32;
  struct Band {
    std::int16_t top, bottom, left, right;  // rows [top, bottom), columns [left, right); empty if left >= right
  };

  // Records a picture of pictureWidth x pictureHeight drawn with its top-left corner at (x, y)
  // on a surface of surfaceWidth x surfaceHeight, clipped to it. With spans, a row counts from
  // its first opaque pixel to its last; without, the picture's whole width counts.
  void Record(const OpaqueSpans* spans, int pictureWidth, int pictureHeight, int x, int y, int surfaceWidth,
              int surfaceHeight);
  void Clear() { m_bands.clear(); }
  // Room for any record of a picture this tall, so that recording allocates nothing.
  void Reserve(int pictureHeight) { m_bands.reserve(static_cast<std::size_t>(pictureHeight / kRowsPerBand + 2)); }
  bool Empty() const { return m_bands.empty(); }
  // The smallest rectangle holding every band; empty when nothing was recorded.
  RECT Bounds() const;
  std::span<const Band> Bands() const { return m_bands; }

  // Appends one rectangle for each band of the surface that a or b covers, holding both's
  // pixels there.
  static void AppendUnion(const DrawnBands& a, const DrawnBands& b, std::vector<RECT>& out);

 private:
  int m_firstBand = 0;       // the surface band of m_bands[0]
  std::vector<Band> m_bands;  // consecutive surface bands; none when nothing is recorded
};
