// Where a sprite's last draw left its pixels, coarsely: for each band of 32 surface rows, the
// rows and the columns from the first to the last opaque pixel it drew there. Between one
// present and the next a sprite changes the surface only where it erases what it drew and
// where it draws again, so these bands tell the screen which parts of the sprite's rectangle
// can have changed, without reading a pixel.
#pragma once

#include <array>
#include <cstddef>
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
  void Clear() {
    m_count = 0;
    m_more.clear();
  }
  // Room for any record of a picture this tall, so that recording allocates nothing.
  void Reserve(int pictureHeight) {
    const auto most = static_cast<std::size_t>(pictureHeight / kRowsPerBand + 2);
    if (most > kInlineBands) m_more.reserve(most);
  }
  bool Empty() const { return m_count == 0; }
  // The smallest rectangle holding every band; empty when nothing was recorded.
  RECT Bounds() const;
  std::span<const Band> Bands() const { return {m_more.empty() ? m_inline.data() : m_more.data(), m_count}; }

  // Appends one rectangle for each band of the surface that a or b covers, holding both's
  // pixels there.
  static void AppendUnion(const DrawnBands& a, const DrawnBands& b, std::vector<RECT>& out);

 private:
  void Push(const Band& band);

  // Held in the object itself for any picture up to 7 bands tall (a glimmet, a star, the
  // banner): a frame step reads every sprite's record, and a second block of memory for each
  // would be one more cache miss per sprite when the step starts cold.
  static constexpr std::size_t kInlineBands = 8;
  int m_firstBand = 0;  // the surface band of Bands()[0]
  std::size_t m_count = 0;  // consecutive surface bands; none when nothing is recorded
  std::array<Band, kInlineBands> m_inline{};
  std::vector<Band> m_more;  // all of them instead, once there are more than the inline ones hold
};
