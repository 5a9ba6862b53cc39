// Turning a frame's dirty rectangles, which overlap where sprites meet, into rectangles that
// cover the same pixels and no pixel twice: whoever converts them then converts each changed
// pixel once.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/WinTypes.h"

// The rows are worked through in bands of this many, one row mask a band.
inline constexpr int kDisjointBandRows = 32;

// What the cover sorts and sweeps through; kept by a caller that covers every frame, so that
// once it has grown to a frame's worth covering allocates nothing (the output vector too keeps
// its room).
struct DisjointCoverScratch {
  // A rectangle's part within one band: its columns, its band and the band's rows it covers.
  struct Piece {
    std::int16_t left, right;
    std::int32_t band;
    std::uint32_t rows;
  };
  std::vector<Piece> pieces, sorted;
  std::vector<std::uint32_t> starts;
  struct Active {
    std::int32_t right;
    std::uint32_t rows;
  };
  std::vector<Active> active;
};

// Replaces the rectangles by rectangles that cover exactly the pixels they covered, none of
// them twice. Empty rectangles are dropped, and a lone one is left as it is. Otherwise every
// output rectangle lies within one band of kDisjointBandRows rows, the bands laid at the row
// phase most of the rectangles' tops share, so that rectangles already cut into such bands are
// not cut again; within a band the output is cut only where the rows covered change, from left
// to right.
void CoverDisjointly(std::vector<RECT>& rects, DisjointCoverScratch& scratch);
inline void CoverDisjointly(std::vector<RECT>& rects) {
  DisjointCoverScratch scratch;
  CoverDisjointly(rects, scratch);
}
