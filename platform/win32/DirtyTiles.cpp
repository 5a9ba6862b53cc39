/*
 * Marks the tiles that the rectangles touch, then sweeps the tile rows from the top, growing each
 * run downwards while its column span stays the same. The marks and both run lists are scratch,
 * started afresh by each Cover.
 */
#include "platform/win32/DirtyTiles.h"

#include <algorithm>

void DirtyTiles::Cover(const std::vector<RECT>& rects, int width, int height, std::vector<RECT>& out) {
  out.clear();
  if (width <= 0 || height <= 0) return;
  const int columns = (width + kTile - 1) / kTile;
  const int rows = (height + kTile - 1) / kTile;
  m_marks.assign(static_cast<std::size_t>(columns) * rows, 0);
  bool any = false;
  for (const RECT& r : rects) {
    const int left = std::max<int>(r.left, 0), top = std::max<int>(r.top, 0);
    const int right = std::min<int>(r.right, width), bottom = std::min<int>(r.bottom, height);
    if (right <= left || bottom <= top) continue;
    any = true;
    for (int ty = top / kTile; ty <= (bottom - 1) / kTile; ++ty) {
      std::uint8_t* row = m_marks.data() + static_cast<std::size_t>(ty) * columns;
      // Right and bottom are exclusive, hence the -1: columns 5 to 16 mark tiles 0 and 1, while a
      // right edge of 17 also marks tile 2.
      std::fill(row + left / kTile, row + (right - 1) / kTile + 1, std::uint8_t{1});
    }
  }
  if (!any) return;

  auto clip = [&](int left, int top, int right, int bottom) {
    // At width 20 the third tile would end at 24 and is cut to 20.
    return RECT{static_cast<std::int16_t>(left * kTile), static_cast<std::int16_t>(top * kTile),
                static_cast<std::int16_t>(std::min(right * kTile, width)),
                static_cast<std::int16_t>(std::min(bottom * kTile, height))};
  };
  // Runs are kept in tile units while they grow; m_open holds those that reached the row above.
  m_open.clear();
  // The extra pass after the last row finds no runs, so the flush below emits those still open.
  for (int ty = 0; ty <= rows; ++ty) {
    m_next.clear();
    std::size_t o = 0;
    if (ty < rows) {
      const std::uint8_t* row = m_marks.data() + static_cast<std::size_t>(ty) * columns;
      for (int tx = 0; tx < columns;) {
        if (!row[tx]) {
          ++tx;
          continue;
        }
        const int start = tx;
        while (tx < columns && row[tx]) ++tx;
        // Open runs are in column order: those ending before this one are finished.
        while (o < m_open.size() && m_open[o].right <= start) {
          out.push_back(clip(m_open[o].left, m_open[o].top, m_open[o].right, m_open[o].bottom));
          ++o;
        }
        if (o < m_open.size() && m_open[o].left == start && m_open[o].right == tx) {
          RECT grown = m_open[o++];
          grown.bottom = static_cast<std::int16_t>(ty + 1);
          m_next.push_back(grown);
        } else {
          // A different span, such as tiles 2 to 5 under an open 2 to 4, starts a new run; the
          // open one is emitted by a later run or the flush.
          m_next.push_back(RECT{static_cast<std::int16_t>(start), static_cast<std::int16_t>(ty),
                                static_cast<std::int16_t>(tx), static_cast<std::int16_t>(ty + 1)});
        }
      }
    }
    for (; o < m_open.size(); ++o) out.push_back(clip(m_open[o].left, m_open[o].top, m_open[o].right, m_open[o].bottom));
    std::swap(m_open, m_next);
  }
}
