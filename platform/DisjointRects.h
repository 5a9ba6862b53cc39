// Overlapping rectangles turned into disjoint ones that cover exactly the same
// pixels, so that whoever copies or converts them touches each pixel once.
#pragma once

#include <span>
#include <vector>

#include "platform/WinTypes.h"

class DisjointRects {
 public:
  // Replaces `out` with rectangles that do not overlap and together cover every pixel
  // of `rects`, nothing more. The rows are cut into bands at the rectangles' top and
  // bottom edges; each band's covered spans become one rectangle apiece, and a band whose
  // spans match the band just above it extends that band's rectangles instead. Empty
  // rectangles are ignored. The scratch room is kept, so steady use allocates nothing.
  void Make(std::span<const RECT> rects, std::vector<RECT>& out);

 private:
  struct Span {
    std::int16_t left, right;
    friend bool operator==(const Span&, const Span&) = default;
  };
  std::vector<RECT> m_byTop;
  std::vector<std::int16_t> m_edges;
  std::vector<RECT> m_active;  // covering the current band, in order of left edge
  std::vector<Span> m_spans;
  std::vector<Span> m_previous;
};
