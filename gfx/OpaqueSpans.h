// The opaque runs of every row of one 8-bit picture, found once when the
// picture is ready, so that drawing it copies just those runs: no per-byte
// test at draw time, and nothing under a transparent pixel read or written.
//
// An index describes the pixels it was made from at that moment, and keeps a
// copy of the opaque ones. It keeps no watch on them; whoever owns the pixels
// drops or remakes the index when they change (CDibImage does so for every
// change it can make).
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/WinTypes.h"

class OpaqueSpans {
 public:
  // Columns [begin, end) of one picture row, every byte of them not the transparent value.
  struct Span {
    std::uint16_t begin;
    std::uint16_t end;
  };
  // One fixed-size move of a whole picture: `size` bytes from column `column` of picture row
  // `row`, all inside one span. Each span is covered by moves of the widest size that fits,
  // the last one ending on the span's last byte (overlapping the one before it).
  struct Move {
    std::uint16_t row;
    std::uint16_t column;
  };
  // Move sizes, widest first; moves are grouped by size, so a whole picture is copied with
  // one loop per size and no test of the data.
  static constexpr int kMoveSizes[] = {32, 16, 8, 4, 2, 1};
  static constexpr int kMoveClasses = 6;

  // Indexes the picture's pixels against the transparent value. FALSE, with an empty index,
  // when the picture is no 8-bit one or the index cannot be held.
  BOOL Make(const BITMAPINFOHEADER* pInfo, const BYTE* pBits, BYTE nTransparent);
  void Clear();
  bool Empty() const { return m_pInfo == nullptr; }

  // What the index was made from.
  const BITMAPINFOHEADER* Header() const { return m_pInfo; }
  const BYTE* Bits() const { return m_pBits; }
  BYTE Transparent() const { return m_transparent; }
  int Width() const { return m_width; }
  int Height() const { return m_height; }
  // Whether this index was made from exactly this picture with this transparent value.
  bool Describes(const BITMAPINFOHEADER* pInfo, const BYTE* pBits, BYTE nTransparent) const;

  // The spans of picture row y (row 0 at the top, whatever the row order in memory), left to right.
  std::span<const Span> Row(int y) const {
    return {m_spans.data() + m_rowStart[static_cast<std::size_t>(y)],
            m_spans.data() + m_rowStart[static_cast<std::size_t>(y) + 1]};
  }
  // From the first opaque column of row y to the end of its last; begin == end for a row with none.
  Span RowHull(int y) const { return m_rowHull[static_cast<std::size_t>(y)]; }
  // The picture placed with its top row on row `phase` (0 to kBandRows - 1) of a band of
  // kBandRows rows: for each band it then reaches, top to bottom, its rows [top, bottom) that
  // hold opaque pixels and the columns from the first to the end of the last (empty if none).
  static constexpr int kBandRows = 32;
  struct BandHull {
    std::int16_t top, bottom, left, right;
  };
  // Rows [top, bottom) of the picture with opaque pixels and their columns' hull, as above.
  BandHull HullOfRows(int top, int bottom) const;
  std::span<const BandHull> BandHulls(int phase) const {
    return {m_bandHulls.data() + m_bandStart[static_cast<std::size_t>(phase)],
            m_bandHulls.data() + m_bandStart[static_cast<std::size_t>(phase) + 1]};
  }
  // The moves of one size class (kMoveSizes[c]).
  std::span<const Move> Moves(int c) const {
    return {m_moves.data() + m_moveStart[c], m_moves.data() + m_moveStart[c + 1]};
  }
  // Every move's byte offset into a destination whose rows lie dstStep bytes apart, from the
  // first byte of its top row; one per move, moves in their order (class by class, from
  // MoveStart(c)). Kept with the index and made again only when the step changes, so an index
  // is drawn from by one thread at a time. Null when an offset would not fit 32 bits or the
  // step is 0. Allocates nothing.
  const std::int32_t* MoveOffsets(std::ptrdiff_t dstStep) const;
  // The bytes of every move, move after move in the same order, as the picture held them when
  // indexed: a whole-picture copy reads them front to back, each move's just after the one
  // before, so that it reads one offset a move. (About two thirds of a glimmet frame's memory.)
  const BYTE* MoveBytes() const { return m_moveBytes.data(); }
  std::size_t MoveByteCount() const { return m_moveBytes.size(); }
  // The index of the first move of class c in the order of MoveOffsets (c up to kMoveClasses).
  std::uint32_t MoveStart(int c) const { return m_moveStart[c]; }
  const std::uint32_t* RowStarts() const { return m_rowStart.data(); }
  const Span* Spans() const { return m_spans.data(); }
  std::size_t SpanCount() const { return m_spans.size(); }

  // Asking for memory ahead of a draw, for a caller that draws many pictures in turn. First
  // this index's own fields; then, once they have arrived, what a whole-picture copy placed
  // with its top row on surface row `top` reads first: its first moves' bytes and offsets
  // (the hardware prefetcher follows the rest of each) and the band hulls that recording the
  // draw reads. Asking reads nothing the index does not hold, so an index that no longer
  // describes its picture costs a few wasted lines, never a wrong draw.
  void AskForFields() const;
  void AskForDrawing(int top) const;

 private:
  // The moves of the spans found, and a copy of their bytes from the picture.
  void MakeMoves(const BITMAPINFOHEADER* pInfo, const BYTE* pBits);
  void MakeBandHulls();

  const BITMAPINFOHEADER* m_pInfo = nullptr;
  const BYTE* m_pBits = nullptr;
  std::int32_t m_biWidth = 0;
  std::int32_t m_biHeight = 0;
  int m_width = 0;
  int m_height = 0;
  BYTE m_transparent = 0;
  std::vector<std::uint32_t> m_rowStart;  // Height() + 1 entries into m_spans
  std::vector<Span> m_spans;
  std::vector<Span> m_rowHull;  // Height() entries
  std::vector<BandHull> m_bandHulls;
  // Entries into m_bandHulls, held in the object: recording where a sprite was drawn then
  // reads one block of memory fewer.
  std::uint32_t m_bandStart[kBandRows + 1] = {};
  std::vector<Move> m_moves;
  std::uint32_t m_moveStart[kMoveClasses + 1] = {};
  std::vector<BYTE> m_moveBytes;
  // MoveOffsets' answer and the destination step it was made for (0: none yet).
  mutable std::vector<std::int32_t> m_offsets;
  mutable std::ptrdiff_t m_offsetsDstStep = 0;
};
