/*
 * Scans an 8-bit picture once and derives from its opaque runs what drawing and recording need
 * later. Make finds the spans and row hulls, then MakeMoves and MakeBandHulls build on those, so
 * their order matters. Rows count from the top throughout, whatever the DIB's own order.
 * MoveOffsets fills a cache inside a const method, so concurrent calls on one index would share
 * that state.
 */
#include "gfx/OpaqueSpans.h"

#include <algorithm>
#include <cstdlib>
#include <new>

#include "gfx/PackedDib.h"
#include "platform/Prefetch.h"

BOOL OpaqueSpans::Make(const BITMAPINFOHEADER* pInfo, const BYTE* pBits, BYTE nTransparent) {
  Clear();
  if (!pInfo || !pBits || pInfo->biBitCount != 8) return FALSE;
  // The blitters' own reading of the header: the low 16 bits of biWidth, |biHeight| rows.
  const int width = static_cast<std::int16_t>(pInfo->biWidth & 0xFFFF);
  const long long height = std::llabs(static_cast<long long>(pInfo->biHeight));
  // Rows and columns are stored in 16-bit fields, signed ones in the band hulls, so taller
  // pictures are refused.
  if (width <= 0 || height <= 0 || height > 0x7FFF) return FALSE;
  try {
    m_rowStart.reserve(static_cast<std::size_t>(height) + 1);
    m_rowHull.reserve(static_cast<std::size_t>(height));
    // Row y's spans run from entry y to entry y + 1; this leading 0 and the push after each row
    // make that hold for the first and last rows too.
    m_rowStart.push_back(0);
    for (long long y = 0; y < height; ++y) {
      const BYTE* row = DibRowFromTop(pInfo, pBits, y);
      for (int x = 0; x < width;) {
        while (x < width && row[x] == nTransparent) ++x;
        if (x == width) break;
        const int begin = x;
        while (x < width && row[x] != nTransparent) ++x;
        m_spans.push_back(Span{static_cast<std::uint16_t>(begin), static_cast<std::uint16_t>(x)});
      }
      const std::uint32_t first = m_rowStart.back();
      m_rowStart.push_back(static_cast<std::uint32_t>(m_spans.size()));
      // No new span means a fully transparent row, stored as 0, 0 so that begin == end marks it.
      m_rowHull.push_back(first == m_spans.size() ? Span{0, 0} : Span{m_spans[first].begin, m_spans.back().end});
    }
    m_spans.shrink_to_fit();
    MakeMoves(pInfo, pBits);
    MakeBandHulls();
  } catch (const std::bad_alloc&) {
    Clear();
    return FALSE;
  }
  // The identity is set last: until everything is built m_pInfo stays null, and Empty() and
  // Describes() treat the index as absent.
  m_pInfo = pInfo;
  m_pBits = pBits;
  m_biWidth = pInfo->biWidth;
  m_biHeight = pInfo->biHeight;
  m_width = width;
  m_height = static_cast<int>(height);
  m_transparent = nTransparent;
  return TRUE;
}

void OpaqueSpans::MakeMoves(const BITMAPINFOHEADER* pInfo, const BYTE* pBits) {
  std::vector<Move> byClass[kMoveClasses];
  for (std::size_t y = 0; y + 1 < m_rowStart.size(); ++y) {
    for (std::uint32_t k = m_rowStart[y]; k < m_rowStart[y + 1]; ++k) {
      const int begin = m_spans[k].begin, n = m_spans[k].end - begin;
      int c = 0;
      while (kMoveSizes[c] > n) ++c;
      const int size = kMoveSizes[c];
      auto add = [&](int column) {
        byClass[c].push_back(Move{static_cast<std::uint16_t>(y), static_cast<std::uint16_t>(column)});
      };
      // Whole moves from the left, then one ending on the last byte unless the last whole one already does.
      int x = begin;
      // Columns 5-24 are 20 bytes, so the size is 16: the loop adds column 5 and the closing move
      // starts at 25 - 16 = 9. A span of exactly 32 bytes skips the loop and gets one move.
      for (; x + size < begin + n; x += size) add(x);
      add(begin + n - size);
    }
  }
  m_moves.clear();
  for (int c = 0; c < kMoveClasses; ++c) {
    m_moveStart[c] = static_cast<std::uint32_t>(m_moves.size());
    m_moves.insert(m_moves.end(), byClass[c].begin(), byClass[c].end());
  }
  m_moveStart[kMoveClasses] = static_cast<std::uint32_t>(m_moves.size());
  std::size_t bytes = 0;
  for (int c = 0; c < kMoveClasses; ++c) bytes += byClass[c].size() * static_cast<std::size_t>(kMoveSizes[c]);
  m_moveBytes.reserve(bytes);
  for (int c = 0; c < kMoveClasses; ++c)
    for (const Move m : Moves(c)) {
      const BYTE* from = DibRowFromTop(pInfo, pBits, m.row) + m.column;
      m_moveBytes.insert(m_moveBytes.end(), from, from + kMoveSizes[c]);
    }
  // Made now, for the first step asked for, so that drawing never allocates.
  m_offsets.assign(m_moves.size(), 0);
  m_offsetsDstStep = 0;
}

const std::int32_t* OpaqueSpans::MoveOffsets(std::ptrdiff_t dstStep) const {
  if (dstStep == 0 || m_offsets.size() != m_moves.size()) return nullptr;
  if (dstStep != m_offsetsDstStep) {
    // The added ones leave room for the column on top of the last row's offset, keeping the sum
    // within 32 bits. A negative step is accepted and gives negative offsets.
    if ((std::abs(dstStep) + 1) * static_cast<long long>(m_height + 1) >= 0x7FFFFFFFLL) return nullptr;
    for (std::size_t k = 0; k < m_moves.size(); ++k)
      m_offsets[k] = static_cast<std::int32_t>(m_moves[k].row * dstStep + m_moves[k].column);
    m_offsetsDstStep = dstStep;
  }
  return m_offsets.data();
}

void OpaqueSpans::AskForFields() const { prefetch::Span(this, sizeof(*this)); }

void OpaqueSpans::AskForDrawing(int top) const {
  // Four lines of bytes are at least the first eight moves; two lines of offsets, the first 32 moves'.
  constexpr std::size_t kFirstByteLines = 4, kFirstOffsetLines = 2;
  if (!m_moveBytes.empty())
    prefetch::Span(m_moveBytes.data(), std::min(m_moveBytes.size(), kFirstByteLines * prefetch::kLine));
  if (!m_offsets.empty())
    prefetch::Span(m_offsets.data(),
                   std::min(m_offsets.size() * sizeof(std::int32_t), kFirstOffsetLines * prefetch::kLine));
  // Nothing when top is above the surface, where recording clips and reads other memory.
  if (top < 0) return;
  const std::span<const BandHull> hulls = BandHulls(top % kBandRows);
  if (!hulls.empty()) prefetch::Span(hulls.data(), hulls.size_bytes());
}

OpaqueSpans::BandHull OpaqueSpans::HullOfRows(int top, int bottom) const {
  // Starts inside out, top at the end and bottom at the start, so a range without opaque pixels
  // fails the final test and returns the empty hull.
  BandHull b{static_cast<std::int16_t>(bottom), static_cast<std::int16_t>(top), 0x7FFF, 0};
  for (int row = top; row < bottom; ++row) {
    const Span h = m_rowHull[static_cast<std::size_t>(row)];
    if (h.begin >= h.end) continue;
    b.top = std::min<std::int16_t>(b.top, static_cast<std::int16_t>(row));
    // Rows are visited downwards, so the last opaque one sets the bottom without a maximum.
    b.bottom = static_cast<std::int16_t>(row + 1);
    b.left = std::min<std::int16_t>(b.left, static_cast<std::int16_t>(h.begin));
    b.right = std::max<std::int16_t>(b.right, static_cast<std::int16_t>(h.end));
  }
  return b.top < b.bottom ? b : BandHull{0, 0, 0, 0};
}

void OpaqueSpans::MakeBandHulls() {
  const int height = static_cast<int>(m_rowHull.size());
  m_bandStart[0] = 0;
  for (int phase = 0; phase < kBandRows; ++phase) {
    // The first band is cut short by the phase: 40 rows at phase 30 give rows 0-1, 2-33 and 34-39.
    for (int top = 0, bottom = std::min(height, kBandRows - phase); top < height;
         top = bottom, bottom = std::min(height, top + kBandRows)) {
      m_bandHulls.push_back(HullOfRows(top, bottom));
    }
    m_bandStart[phase + 1] = static_cast<std::uint32_t>(m_bandHulls.size());
  }
}

void OpaqueSpans::Clear() {
  m_pInfo = nullptr;
  m_pBits = nullptr;
  m_biWidth = m_biHeight = 0;
  m_width = m_height = 0;
  m_transparent = 0;
  m_rowStart.clear();
  m_spans.clear();
  m_rowHull.clear();
  m_bandHulls.clear();
  // Zeroed along with the vector, so BandHulls returns an empty range on a cleared index instead
  // of reaching past its end.
  for (std::uint32_t& start : m_bandStart) start = 0;
  m_moves.clear();
  for (std::uint32_t& start : m_moveStart) start = 0;
  m_offsets.clear();
  m_offsetsDstStep = 0;
  m_moveBytes.clear();
}

// Compares addresses and header fields, not pixels, so an edit in place goes unnoticed unless the
// owner calls Clear. The null test comes first, which also means pInfo is not null once it has
// matched.
bool OpaqueSpans::Describes(const BITMAPINFOHEADER* pInfo, const BYTE* pBits, BYTE nTransparent) const {
  return m_pInfo != nullptr && pInfo == m_pInfo && pBits == m_pBits && nTransparent == m_transparent &&
         pInfo->biWidth == m_biWidth && pInfo->biHeight == m_biHeight && pInfo->biBitCount == 8;
}
