/*
 * Turns one placed draw into a run of consecutive surface bands, and merges two such runs into
 * rectangles. Record clips the picture to the surface and pushes one entry per band it reaches,
 * taking ready-made hulls from the span index where it can. A band's surface position is not
 * stored with it but follows from m_firstBand plus its place in the run, which AppendUnion relies
 * on to line two records up.
 */
#include "gfx/DrawnBands.h"

#include <algorithm>

namespace {
// The largest 16-bit value, so the first real edge replaces it in a minimum.
constexpr std::int16_t kNone = 0x7FFF;
}  // namespace

void DrawnBands::Record(const OpaqueSpans* spans, int pictureWidth, int pictureHeight, int x, int y,
                        int surfaceWidth, int surfaceHeight) {
  Clear();
  const int top = std::max(y, 0);
  const int bottom = std::min(y + pictureHeight, surfaceHeight);
  if (top >= bottom || pictureWidth <= 0 || x >= surfaceWidth || x + pictureWidth <= 0) return;
  m_firstBand = top / kRowsPerBand;
  Reserve(pictureHeight);
  bool any = false;
  // A band in picture rows and columns, placed and clipped as the drawing is: it only ever
  // holds more than was drawn, never less.
  const auto add = [&](const OpaqueSpans::BandHull& h) {
    const int left = std::max(x + h.left, 0), right = std::min(x + h.right, surfaceWidth);
    if (h.top < h.bottom && left < right) {
      any = true;
      Push(Band{static_cast<std::int16_t>(y + h.top), static_cast<std::int16_t>(y + h.bottom),
                static_cast<std::int16_t>(left), static_cast<std::int16_t>(right)});
    } else {
      // An empty band still takes its place; skipping it would shift the later ones to the wrong
      // surface band.
      Push(Band{0, 0, 0, 0});
    }
  };
  if (spans && top == y && bottom == y + pictureHeight) {
    // Wholly inside vertically, as nearly every draw is: the picture's own bands for this
    // placement, made when it was indexed, so that recording reads one line of memory.
    static_assert(kRowsPerBand == OpaqueSpans::kBandRows);
    // With y = 40 and 50 rows, the phase is 8 and the hulls cover picture rows 0-23 and 24-49,
    // matching surface bands 1 and 2.
    for (const OpaqueSpans::BandHull& h : spans->BandHulls(y % kRowsPerBand)) add(h);
  } else {
    for (int bandTop = m_firstBand * kRowsPerBand; bandTop < bottom; bandTop += kRowsPerBand) {
      // Surface rows turned into picture rows: y = -10 with 50 rows on a tall surface gives 10-41
      // for band 0 and 42-49 for band 1.
      const int r0 = std::max(bandTop, top) - y, r1 = std::min(bandTop + kRowsPerBand, bottom) - y;
      add(spans ? spans->HullOfRows(r0, r1)
                : OpaqueSpans::BandHull{static_cast<std::int16_t>(r0), static_cast<std::int16_t>(r1), 0,
                                        static_cast<std::int16_t>(pictureWidth)});
    }
  }
  // Nothing opaque reached the surface: nothing recorded.
  if (!any) Clear();
}

void DrawnBands::Push(const Band& band) {
  if (m_count < kInlineBands && m_more.empty()) {
    m_inline[m_count++] = band;
    return;
  }
  // The ninth band moves the eight inline ones over first, because Bands() reads from a single
  // array. Clear empties m_more, so the next record starts inline again.
  if (m_more.empty()) m_more.assign(m_inline.begin(), m_inline.end());
  m_more.push_back(band);
  ++m_count;
}

RECT DrawnBands::Bounds() const {
  RECT r{kNone, kNone, -1, -1};
  for (const Band& b : Bands()) {
    if (b.left >= b.right) continue;
    r.left = std::min(r.left, b.left);
    r.top = std::min(r.top, b.top);
    r.right = std::max(r.right, b.right);
    r.bottom = std::max(r.bottom, b.bottom);
  }
  return r.left < r.right ? r : RECT{};
}

void DrawnBands::AppendUnion(const DrawnBands& a, const DrawnBands& b, std::vector<RECT>& out) {
  const auto end = [](const DrawnBands& d) { return d.m_firstBand + static_cast<int>(d.m_count); };
  // Clear leaves m_firstBand as it was, so an empty record's value is stale and must not widen the
  // range. With both empty, last equals first and the loop does not run.
  const int first = a.Empty() ? b.m_firstBand : b.Empty() ? a.m_firstBand : std::min(a.m_firstBand, b.m_firstBand);
  const int last = std::max(a.Empty() ? first : end(a), b.Empty() ? first : end(b));
  for (int band = first; band < last; ++band) {
    RECT r{kNone, kNone, -1, -1};
    for (const DrawnBands* d : {&a, &b}) {
      if (band < d->m_firstBand || band >= end(*d)) continue;
      const Band& s = d->Bands()[static_cast<std::size_t>(band - d->m_firstBand)];
      if (s.left >= s.right) continue;
      r.left = std::min(r.left, s.left);
      r.top = std::min(r.top, s.top);
      r.right = std::max(r.right, s.right);
      r.bottom = std::max(r.bottom, s.bottom);
    }
    if (r.left < r.right) out.push_back(r);
  }
}
