// The union of a frame's changed rectangles, on a grid of small tiles: the
// rectangles overlap (each sprite's old and new place, sprites over each
// other), and what is covered twice is converted and copied only once.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/WinTypes.h"

class DirtyTiles {
 public:
  static constexpr int kTile = 8;

  // Cuts `rects` (clipped to width x height) into disjoint rectangles covering the same tiles: runs of
  // tiles along each row of tiles, with a run joined to the one below it when both span the same columns.
  // `out` is replaced; its room is kept from one frame to the next.
  void Cover(const std::vector<RECT>& rects, int width, int height, std::vector<RECT>& out);

 private:
  std::vector<std::uint8_t> m_marks;
  std::vector<RECT> m_open;  // runs of the row of tiles above, still growing downwards
  std::vector<RECT> m_next;
};
