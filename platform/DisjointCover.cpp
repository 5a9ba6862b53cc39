#include "platform/DisjointCover.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cstdint>

#include "platform/FloorDiv.h"

namespace {

using Piece = DisjointCoverScratch::Piece;
using Active = DisjointCoverScratch::Active;

static_assert(kDisjointBandRows == 32, "a band's rows are the bits of one 32-bit mask");

// Bits [from, to) of a band's rows, 0 <= from < to <= 32.
std::uint32_t RowBits(int from, int to) {
  const std::uint64_t upTo = (std::uint64_t{1} << to) - 1;
  return static_cast<std::uint32_t>(upTo & ~((std::uint64_t{1} << from) - 1));
}

// The row phase most tops share: told sprites mark their changes in bands of the surface they
// are drawn in, which all lie at one phase of the screen.
int CommonPhase(const std::vector<RECT>& rects) {
  // Four counts a phase, taken in turn: one alone, with every top at the same phase, would
  // wait on its own last increment each time.
  int count[4][32] = {};
  for (std::size_t i = 0; i < rects.size(); ++i) ++count[i & 3][rects[i].top & 31];
  int best = 0, most = -1;
  for (int phase = 0; phase < 32; ++phase) {
    const int c = count[0][phase] + count[1][phase] + count[2][phase] + count[3][phase];
    if (c > most) best = phase, most = c;
  }
  return best;
}

// Moves [from, end) to `to` in the order of key(p) - low, a number in [0, buckets), keeping the
// order of pieces with the same key: counting instead of comparing, whose branches on the
// rectangles' edges would mostly be mispredicted.
template <typename Key>
void CountingPass(const Piece* from, const Piece* end, Piece* to, int low, std::size_t buckets,
                  std::vector<std::uint32_t>& starts, Key key) {
  starts.assign(buckets + 1, 0);
  for (const Piece* p = from; p < end; ++p) ++starts[static_cast<std::size_t>(key(*p) - low) + 1];
  for (std::size_t b = 1; b <= buckets; ++b) starts[b] += starts[b - 1];
  for (const Piece* p = from; p < end; ++p) to[starts[static_cast<std::size_t>(key(*p) - low)]++] = *p;
}

// Above this many columns between the leftmost and the rightmost left edge, one bucket a column
// would cost more to clear than comparing costs.
constexpr int kMostColumnBuckets = 8192;

// Whether the run of rows `run` (consecutive bits) is also a whole run of `rows`.
bool SameRun(std::uint64_t run, std::uint64_t rows) { return (rows & (run | run << 1 | run >> 1)) == run; }

// Calls f(first row, run bits) for each run of consecutive rows in `rows`.
template <typename F>
void EachRun(std::uint64_t rows, F f) {
  while (rows) {
    const int first = std::countr_zero(rows);
    const int length = std::countr_zero(~(rows >> first));
    const std::uint64_t run = ((std::uint64_t{1} << length) - 1) << first;
    f(first, run);
    rows &= ~run;
  }
}

// Sweeps one band's pieces, sorted by left edge, from left to right. Between one edge and the
// next the covered rows are the union of the pieces spanning there; each run of them is one
// rectangle, which goes on to the right for as long as the same run stays covered.
void SweepBand(const Piece* first, const Piece* last, int bandTop, std::vector<Active>& active,
               std::vector<RECT>& out) {
  std::int16_t openedAt[32];
  std::uint32_t covered = 0;
  active.clear();
  int x = first->left;
  const auto close = [&](int row, std::uint64_t run, int at) {
    const int rows = std::popcount(run);
    out.push_back(RECT{openedAt[row], static_cast<std::int16_t>(bandTop + row), static_cast<std::int16_t>(at),
                       static_cast<std::int16_t>(bandTop + row + rows)});
  };
  for (;;) {
    for (; first < last && first->left == x; ++first) active.push_back(Active{first->right, first->rows});
    std::uint32_t rows = 0;
    int nextRight = INT_MAX;
    std::size_t kept = 0;
    // Without a branch on whether each piece has ended here, which no predictor could guess.
    for (const Active& a : active) {
      const bool going = a.right > x;
      active[kept] = a;
      kept += going;
      rows |= going ? a.rows : 0;
      nextRight = std::min(nextRight, going ? a.right : INT_MAX);
    }
    active.resize(kept);
    if (rows != covered) {
      EachRun(covered, [&](int row, std::uint64_t run) {
        if (!SameRun(run, rows)) close(row, run, x);
      });
      EachRun(rows, [&](int row, std::uint64_t run) {
        if (!SameRun(run, covered)) openedAt[row] = static_cast<std::int16_t>(x);
      });
      covered = rows;
    }
    if (first == last && active.empty()) return;
    x = std::min(nextRight, first < last ? static_cast<int>(first->left) : INT_MAX);
  }
}

void Emit(const Piece& p, int bandTop, std::vector<RECT>& out) {
  const int top = std::countr_zero(p.rows);
  out.push_back(RECT{p.left, static_cast<std::int16_t>(bandTop + top), p.right,
                     static_cast<std::int16_t>(bandTop + top + std::popcount(p.rows))});
}

// Whether any two of a band's pieces, sorted by left edge, share a pixel.
bool Overlapping(const Piece* first, const Piece* last) {
  for (const Piece* a = first; a < last; ++a)
    for (const Piece* b = a + 1; b < last && b->left < a->right; ++b)
      if (a->rows & b->rows) return true;
  return false;
}

// Up to this many overlapping pieces are first simplified among themselves.
constexpr int kSmallGroup = 16;

// A band's pieces whose columns overlap, sorted by left edge. Where sprites meet, a small one
// often lies wholly inside a larger one, or two fill the same rows: those are settled first,
// which leaves most groups without any overlap to sweep.
void CoverGroup(const Piece* first, const Piece* last, int bandTop, DisjointCoverScratch& scratch,
                std::vector<RECT>& out) {
  const auto n = static_cast<int>(last - first);
  if (n > kSmallGroup) return SweepBand(first, last, bandTop, scratch.active, out);
  Piece group[kSmallGroup];
  bool gone[kSmallGroup] = {};
  std::copy(first, last, group);
  for (int a = 0; a < n; ++a) {
    if (gone[a]) continue;
    for (int b = a + 1; b < n && group[b].left <= group[a].right; ++b) {
      if (gone[b]) continue;
      Piece& p = group[a];
      const Piece& q = group[b];
      if (q.right <= p.right && (q.rows & ~p.rows) == 0) {
        gone[b] = true;  // inside p
      } else if (q.rows == p.rows) {
        p.right = std::max(p.right, q.right);  // the same rows, one run of columns
        gone[b] = true;
      } else if (q.left == p.left && p.right <= q.right && (p.rows & ~q.rows) == 0) {
        p = q;  // p inside q, which starts where p does
        gone[b] = true;
      }
    }
  }
  int kept = 0;
  for (int i = 0; i < n; ++i)
    if (!gone[i]) group[kept++] = group[i];
  if (kept == 1) return Emit(group[0], bandTop, out);
  if (!Overlapping(group, group + kept)) {
    for (int i = 0; i < kept; ++i) Emit(group[i], bandTop, out);
    return;
  }
  SweepBand(group, group + kept, bandTop, scratch.active, out);
}

}  // namespace

void CoverDisjointly(std::vector<RECT>& rects, DisjointCoverScratch& scratch) {
  std::erase_if(rects, [](const RECT& r) { return r.right <= r.left || r.bottom <= r.top; });
  if (rects.size() <= 1) return;
  const int phase = CommonPhase(rects);

  // Each rectangle cut at the bands' edges.
  std::vector<Piece>& pieces = scratch.pieces;
  pieces.clear();
  int lowLeft = INT_MAX, highLeft = INT_MIN, lowBand = INT_MAX, highBand = INT_MIN;
  for (const RECT& r : rects) {
    lowLeft = std::min<int>(lowLeft, r.left);
    highLeft = std::max<int>(highLeft, r.left);
    for (int y = r.top; y < r.bottom;) {
      const int band = FloorDiv(y - phase, 32);
      const int bandTop = band * 32 + phase;
      const int end = std::min<int>(r.bottom, bandTop + 32);
      pieces.push_back(Piece{r.left, r.right, band, RowBits(y - bandTop, end - bandTop)});
      lowBand = std::min(lowBand, band);
      highBand = std::max(highBand, band);
      y = end;
    }
  }

  // Sorted by band, and by left edge within each band: by left edge first, then stably by band.
  std::vector<Piece>& sorted = scratch.sorted;
  sorted.resize(pieces.size());
  Piece* byLeft = sorted.data();
  if (highLeft - lowLeft < kMostColumnBuckets) {
    CountingPass(pieces.data(), pieces.data() + pieces.size(), byLeft, lowLeft,
                 static_cast<std::size_t>(highLeft - lowLeft) + 1, scratch.starts,
                 [](const Piece& p) { return static_cast<int>(p.left); });
  } else {
    byLeft = pieces.data();
    std::stable_sort(pieces.begin(), pieces.end(), [](const Piece& a, const Piece& b) { return a.left < b.left; });
  }
  Piece* const byBand = byLeft == sorted.data() ? pieces.data() : sorted.data();
  const Piece* const bandsEnd = byBand + pieces.size();
  CountingPass(byLeft, byLeft + pieces.size(), byBand, lowBand, static_cast<std::size_t>(highBand - lowBand) + 1,
               scratch.starts, [](const Piece& p) { return static_cast<int>(p.band); });

  rects.clear();
  // Within a band, each group of pieces whose columns overlap is swept on its own; most pieces
  // overlap no other and are taken as they are.
  for (const Piece* first = byBand; first < bandsEnd;) {
    const int band = first->band;
    const int bandTop = band * 32 + phase;
    int right = first->right;
    const Piece* last = first + 1;
    for (; last < bandsEnd && last->band == band && last->left < right; ++last) right = std::max<int>(right, last->right);
    if (last == first + 1) {
      Emit(*first, bandTop, rects);
    } else {
      CoverGroup(first, last, bandTop, scratch, rects);
    }
    first = last;
  }
}
