/*
 * Draws rectangles, lines, masks and pictures of palette indices into an 8-bit pixel buffer. Each
 * drawing call shifts its coordinates by the origin, then ForEachClipped cuts the rectangle to the
 * buffer and the clip list and passes what remains to the loop that writes pixels. On a canvas
 * made by ForScreen, the parts written are also marked dirty on the screen.
 */
#include "platform/Canvas.h"

#include <algorithm>

#include "platform/Screen.h"

Canvas8::Canvas8(std::uint8_t* pixels, int pitch, int width, int height)
    : m_pixels(pixels), m_pitch(pitch), m_width(width), m_height(height) {}

// The canvas points into the screen's own pixels and keeps its address, so the screen must outlive
// it.
Canvas8 Canvas8::ForScreen(PaletteScreen& screen) {
  Canvas8 c(screen.Row(0), screen.Pitch(), screen.Width(), screen.Height());
  c.m_screen = &screen;
  return c;
}

// Calls fn(rect) for each part of r (buffer coordinates) that lies inside the buffer and the clip.
template <class Fn>
void Canvas8::ForEachClipped(RECT r, Fn&& fn) {
  auto visit = [&](const RECT& bound) {
    RECT c{std::max(r.left, bound.left), std::max(r.top, bound.top), std::min(r.right, bound.right),
           std::min(r.bottom, bound.bottom)};
    // A clip rectangle may reach outside the buffer, so the buffer's edges are applied again here;
    // the pixel loops do no bounds checks of their own.
    c.left = std::max<std::int16_t>(c.left, 0);
    c.top = std::max<std::int16_t>(c.top, 0);
    c.right = static_cast<std::int16_t>(std::min<int>(c.right, m_width));
    c.bottom = static_cast<std::int16_t>(std::min<int>(c.bottom, m_height));
    if (c.left < c.right && c.top < c.bottom) {
      fn(c);
      if (m_screen) m_screen->MarkDirty(c);
    }
  };
  if (!m_pixels) return;
  // An empty clip list means no limit but the buffer itself, not that nothing is drawn.
  if (m_clip.empty()) {
    visit(RECT{0, 0, static_cast<std::int16_t>(m_width), static_cast<std::int16_t>(m_height)});
  } else {
    // Where clip rectangles overlap, the shared pixels are visited more than once.
    for (const RECT& bound : m_clip) visit(bound);
  }
}

void Canvas8::FillRect(const RECT& r, std::uint8_t index) {
  // The origin is added here, so SetPixel, HLine and VLine must pass their coordinates without it.
  RECT b{static_cast<std::int16_t>(r.left + m_originX), static_cast<std::int16_t>(r.top + m_originY),
         static_cast<std::int16_t>(r.right + m_originX), static_cast<std::int16_t>(r.bottom + m_originY)};
  ForEachClipped(b, [&](const RECT& c) {
    for (int y = c.top; y < c.bottom; ++y) {
      std::fill_n(m_pixels + static_cast<std::ptrdiff_t>(y) * m_pitch + c.left, c.right - c.left, index);
    }
  });
}

void Canvas8::SetPixel(int x, int y, std::uint8_t index) {
  FillRect(RECT{static_cast<std::int16_t>(x), static_cast<std::int16_t>(y), static_cast<std::int16_t>(x + 1),
                static_cast<std::int16_t>(y + 1)},
           index);
}

std::uint8_t Canvas8::GetPixel(int x, int y) const {
  x += m_originX;
  y += m_originY;
  // Reading ignores the clip list; outside the buffer the result is 0, which a caller can't tell
  // from a pixel of index 0.
  if (!m_pixels || x < 0 || y < 0 || x >= m_width || y >= m_height) return 0;
  return m_pixels[static_cast<std::ptrdiff_t>(y) * m_pitch + x];
}

// x1 is exclusive: HLine(2, 5, ...) sets pixels 2, 3 and 4, and nothing is drawn when x1 <= x0.
void Canvas8::HLine(int x0, int x1, int y, std::uint8_t index) {
  FillRect(RECT{static_cast<std::int16_t>(x0), static_cast<std::int16_t>(y), static_cast<std::int16_t>(x1),
                static_cast<std::int16_t>(y + 1)},
           index);
}

void Canvas8::VLine(int x, int y0, int y1, std::uint8_t index) {
  FillRect(RECT{static_cast<std::int16_t>(x), static_cast<std::int16_t>(y0), static_cast<std::int16_t>(x + 1),
                static_cast<std::int16_t>(y1)},
           index);
}

void Canvas8::DrawMask(int x, int y, const std::uint8_t* mask, int maskPitch, int w, int h, std::uint8_t index,
                       std::uint8_t threshold) {
  const int bx = x + m_originX, by = y + m_originY;
  RECT b{static_cast<std::int16_t>(bx), static_cast<std::int16_t>(by), static_cast<std::int16_t>(bx + w),
         static_cast<std::int16_t>(by + h)};
  ForEachClipped(b, [&](const RECT& c) {
    for (int yy = c.top; yy < c.bottom; ++yy) {
      // Shifted back by bx so that one buffer column xx indexes both mask and destination. With bx
      // 10, by 5 and a pitch of 8, row 7 gives mask + 16 - 10, and m[10] is mask byte 16, the
      // start of mask row 2.
      const std::uint8_t* m = mask + static_cast<std::ptrdiff_t>(yy - by) * maskPitch - bx;
      std::uint8_t* d = m_pixels + static_cast<std::ptrdiff_t>(yy) * m_pitch;
      for (int xx = c.left; xx < c.right; ++xx) {
        if (m[xx] >= threshold) d[xx] = index;
      }
    }
  });
}

void Canvas8::Blit(int x, int y, const std::uint8_t* src, int srcPitch, int w, int h, int transparent) {
  const int bx = x + m_originX, by = y + m_originY;
  RECT b{static_cast<std::int16_t>(bx), static_cast<std::int16_t>(by), static_cast<std::int16_t>(bx + w),
         static_cast<std::int16_t>(by + h)};
  ForEachClipped(b, [&](const RECT& c) {
    for (int yy = c.top; yy < c.bottom; ++yy) {
      const std::uint8_t* s = src + static_cast<std::ptrdiff_t>(yy - by) * srcPitch - bx;
      std::uint8_t* d = m_pixels + static_cast<std::ptrdiff_t>(yy) * m_pitch;
      for (int xx = c.left; xx < c.right; ++xx) {
        // A negative value copies every pixel; 0 to 255 leaves the destination as it is wherever
        // the source holds that index.
        if (transparent < 0 || s[xx] != transparent) d[xx] = s[xx];
      }
    }
  });
}
