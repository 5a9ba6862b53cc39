// A clipped 8-bit drawing target: a pixel buffer (the screen or a memory
// bitmap), the origin of the drawing coordinates inside it, and the visible
// rectangles that writes are clipped to. Device contexts hand one out so that
// painters (dialog controls, text) draw through the same clipping as blits.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/WinTypes.h"

class PaletteScreen;

class Canvas8 {
 public:
  Canvas8() = default;
  // pixels: first byte of row 0; pitch: signed distance between rows.
  Canvas8(std::uint8_t* pixels, int pitch, int width, int height);
  // A canvas that draws into the screen and marks what it writes dirty.
  static Canvas8 ForScreen(PaletteScreen& screen);

  // Drawing coordinates (0, 0) land on buffer pixel (x, y).
  void SetOrigin(int x, int y) { m_originX = x; m_originY = y; }
  int OriginX() const { return m_originX; }
  int OriginY() const { return m_originY; }
  // Buffer-coordinate rectangles writes are limited to; empty = the whole buffer.
  void SetClip(std::vector<RECT> clip) { m_clip = std::move(clip); }
  const std::vector<RECT>& Clip() const { return m_clip; }
  bool Valid() const { return m_pixels != nullptr; }
  int Width() const { return m_width; }
  int Height() const { return m_height; }

  // All coordinates below are drawing coordinates (relative to the origin).
  void FillRect(const RECT& r, std::uint8_t index);
  void SetPixel(int x, int y, std::uint8_t index);
  std::uint8_t GetPixel(int x, int y) const;  // 0 outside the buffer
  void HLine(int x0, int x1, int y, std::uint8_t index);  // [x0, x1)
  void VLine(int x, int y0, int y1, std::uint8_t index);  // [y0, y1)
  // Writes index wherever mask[row * maskPitch + col] >= threshold (glyph coverage).
  void DrawMask(int x, int y, const std::uint8_t* mask, int maskPitch, int w, int h, std::uint8_t index,
                std::uint8_t threshold = 128);
  // Copies w x h pixels (src rows top-down, srcPitch apart) to (x, y); pixels equal to transparent are skipped when >= 0.
  void Blit(int x, int y, const std::uint8_t* src, int srcPitch, int w, int h, int transparent = -1);

 private:
  template <class Fn>
  void ForEachClipped(RECT r, Fn&& fn);
  std::uint8_t* m_pixels = nullptr;
  int m_pitch = 0;
  int m_width = 0;
  int m_height = 0;
  int m_originX = 0;
  int m_originY = 0;
  std::vector<RECT> m_clip;
  PaletteScreen* m_screen = nullptr;
};
