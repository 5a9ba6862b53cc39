/*
 * Sweeps down the sorted edges while keeping the rectangles that cross the current band. Each
 * enters at its top and leaves at its bottom, so coverage is constant within a band and joining
 * the active columns gives its output. The member vectors are scratch, cleared before use, so only
 * their capacity outlives a call.
 */
#include "platform/DisjointRects.h"

#include <algorithm>

void DisjointRects::Make(std::span<const RECT> rects, std::vector<RECT>& out) {
  // The input must not be a view of `out`, which is emptied before it is read.
  out.clear();
  m_byTop.clear();
  m_edges.clear();
  for (const RECT& r : rects) {
    if (r.right <= r.left || r.bottom <= r.top) continue;
    m_byTop.push_back(r);
    m_edges.push_back(r.top);
    m_edges.push_back(r.bottom);
  }
  if (m_byTop.size() < 2) {
    out.assign(m_byTop.begin(), m_byTop.end());
    return;
  }
  std::sort(m_byTop.begin(), m_byTop.end(), [](const RECT& a, const RECT& b) { return a.top < b.top; });
  std::sort(m_edges.begin(), m_edges.end());
  m_edges.erase(std::unique(m_edges.begin(), m_edges.end()), m_edges.end());

  m_active.clear();
  m_previous.clear();
  std::size_t next = 0;              // first rectangle of m_byTop not yet active
  std::size_t previousFirst = 0;     // where the band above starts in `out`
  bool extendable = false;           // the band above is covered and ends where this one starts
  // With {0,0,10,10} and {5,5,15,15} the edges are 0, 5, 10, 15, and the bands' spans are 0-10,
  // 0-15 and 5-15: three rectangles.
  for (std::size_t e = 0; e + 1 < m_edges.size(); ++e) {
    const std::int16_t top = m_edges[e], bottom = m_edges[e + 1];
    std::erase_if(m_active, [top](const RECT& r) { return r.bottom <= top; });
    // Every top is itself an edge, so testing for equality misses none.
    for (; next < m_byTop.size() && m_byTop[next].top == top; ++next) {
      const RECT& r = m_byTop[next];
      m_active.insert(std::upper_bound(m_active.begin(), m_active.end(), r,
                                       [](const RECT& a, const RECT& b) { return a.left < b.left; }),
                      r);
    }
    // The band's spans: the active rectangles' columns, overlapping or touching ones joined.
    m_spans.clear();
    for (const RECT& r : m_active) {
      if (!m_spans.empty() && r.left <= m_spans.back().right) {
        m_spans.back().right = std::max(m_spans.back().right, r.right);
      } else {
        m_spans.push_back(Span{r.left, r.right});
      }
    }
    if (m_spans.empty()) {
      // Without this, equal spans below a gap would stretch the upper rectangles across it.
      extendable = false;
      continue;
    }
    if (extendable && m_spans == m_previous) {
      for (std::size_t i = previousFirst; i < out.size(); ++i) out[i].bottom = bottom;
    } else {
      previousFirst = out.size();
      for (const Span& s : m_spans) out.push_back(RECT{s.left, top, s.right, bottom});
      // The old spans swapped into m_spans are cleared at the next band.
      m_previous.swap(m_spans);
    }
    extendable = true;
  }
}
