/*
 * Cuts a requested block to both images and turns it into first-byte pointers, signed row steps
 * and a size, which a row loop or span copy then walks with no bounds checks of its own. The copy
 * and planning functions for DIBs go through Plan, so the clipping rules live there alone.
 * Overloads without a loops argument take the implementation looked up by name for this processor,
 * a choice kept in function-local statics from the first call on. Pictures with repeating rows are
 * first split into runs that are contiguous in the kept rows; indexed pictures go to the span
 * loops, or to the row loops when there are none.
 */
#include "gfx/Blitters.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "gfx/BlitterChoice.h"
#include "gfx/BlittersFast.h"
#include "platform/LineAligned.h"

namespace {

// First bytes and row steps of both sides of one clipped copy.
struct CopyPlan : RowsCopy {
  // The position is carried beside the src pointer because kept rows and span indexes are looked
  // up by source column and row, which the pointer alone does not give.
  std::int32_t srcLeft;  // the block's top-left corner in the source picture
  std::int32_t srcTop;
};

// One image's header as 64-bit figures, so the clipping sums and row offsets in Plan do not
// overflow 32 bits.
struct Side {
  std::int64_t width;   // low 16 bits of biWidth, as a signed 16-bit value
  std::int64_t height;  // |biHeight|
  std::int64_t rowBytes;
  bool topDown;
};

// Only the clipping width is narrowed to 16 bits; rowBytes uses the full biWidth. A biWidth of
// 40000 therefore gives width -25536, and Plan finds nothing to copy.
Side Describe(const BITMAPINFOHEADER* info) {
  Side s;
  s.width = static_cast<std::int16_t>(info->biWidth & 0xFFFF);
  // Widened before abs, since the magnitude of the lowest 32-bit value does not fit in 32 bits.
  s.height = std::abs(static_cast<std::int64_t>(info->biHeight));
  // Rows are padded to whole 32-bit units: 5 pixels of 8 bits are 40 bits, rounded up to 64, so 8
  // bytes.
  s.rowBytes = ((static_cast<std::int64_t>(info->biWidth) * info->biBitCount + 31) & ~std::int64_t{31}) / 8;
  s.topDown = info->biHeight < 0;
  return s;
}

// Counts rows from the top of the picture. In a bottom-up image of height 10, top row 0 is stored
// last, as row 9. left is added as bytes, which holds for one byte a pixel.
std::ptrdiff_t RowOffset(const Side& s, std::int64_t top, std::int64_t left) {
  const std::int64_t row = s.topDown ? top : s.height - 1 - top;
  return static_cast<std::ptrdiff_t>(row * s.rowBytes + left);
}

// Cuts the block to both images at once: k columns cut at the left of one side
// advance the other side's origin by k as well (and the same for rows).
bool Plan(const BITMAPINFOHEADER* pDstInfo, BYTE* pDstBits, std::int64_t xDst, std::int64_t yDst,
          const BITMAPINFOHEADER* pSrcInfo, const BYTE* pSrcBits, std::int64_t xSrc, std::int64_t ySrc,
          std::int64_t w, std::int64_t h, CopyPlan& plan) {
  if (w <= 0 || h <= 0) return false;
  const Side d = Describe(pDstInfo);
  const Side s = Describe(pSrcInfo);
  // Leaves both origins at zero or more, even when both start negative: a = -3, b = -5, extent 10
  // becomes a = 0, b = -2, extent 7, then a = 2, b = 0, extent 5.
  auto cutLeading = [](std::int64_t& a, std::int64_t& b, std::int64_t& extent) {
    if (a < 0) { b -= a; extent += a; a = 0; }
    if (b < 0) { a -= b; extent += b; b = 0; }
  };
  cutLeading(xDst, xSrc, w);
  cutLeading(yDst, ySrc, h);
  // The far edges come after the leading cuts, as the room left is measured from the moved
  // origins: a destination 100 wide with xDst 95 leaves 5 columns.
  w = std::min({w, d.width - xDst, s.width - xSrc});
  h = std::min({h, d.height - yDst, s.height - ySrc});
  // The cuts can bring either extent to zero or below; leaving here keeps the pointers from being
  // formed and plan from being changed.
  if (w <= 0 || h <= 0) return false;
  plan.dst = pDstBits + RowOffset(d, yDst, xDst);
  // Steps go down the picture, so a bottom-up image gets a negative one. The two sides may differ
  // in direction and the loops need not know.
  plan.dstStep = static_cast<std::ptrdiff_t>(d.topDown ? d.rowBytes : -d.rowBytes);
  plan.src = pSrcBits + RowOffset(s, ySrc, xSrc);
  plan.srcStep = static_cast<std::ptrdiff_t>(s.topDown ? s.rowBytes : -s.rowBytes);
  plan.width = static_cast<std::int32_t>(w);
  plan.height = static_cast<std::int32_t>(h);
  plan.srcLeft = static_cast<std::int32_t>(xSrc);
  plan.srcTop = static_cast<std::int32_t>(ySrc);
  return true;
}

}  // namespace

// Steps may be negative, so rows are found by multiplying from the first one. A width of 10 is two
// units and two single bytes.
ZUMBLY_LINE_ALIGNED void CopyRowsOpaquePlain(BYTE* pDst, std::ptrdiff_t dstStep, const BYTE* pSrc,
                                             std::ptrdiff_t srcStep, std::int32_t nWidth, std::int32_t nHeight) {
  const std::int32_t units = nWidth / 4;
  const std::int32_t rest = nWidth % 4;
  for (std::int32_t y = 0; y < nHeight; ++y) {
    BYTE* d = pDst + y * dstStep;
    const BYTE* s = pSrc + y * srcStep;
    // memcpy of four bytes puts no alignment demand on either pointer, and clipping can start a
    // row at any column.
    for (std::int32_t i = 0; i < units; ++i, d += 4, s += 4) std::memcpy(d, s, 4);
    for (std::int32_t i = 0; i < rest; ++i) *d++ = *s++;
  }
}

// A destination byte is written only after its own source byte has been tested, so the groups of
// four change the pace and not the result.
ZUMBLY_LINE_ALIGNED void CopyRowsTransparentPlain(BYTE* pDst, std::ptrdiff_t dstStep, const BYTE* pSrc,
                                                  std::ptrdiff_t srcStep, std::int32_t nWidth, std::int32_t nHeight,
                                                  BYTE nTransparent) {
  if (nWidth <= 0) return;
  const std::int32_t groups = nWidth / 4;
  const std::int32_t rest = nWidth % 4;
  for (std::int32_t y = 0; y < nHeight; ++y) {
    BYTE* d = pDst + y * dstStep;
    const BYTE* s = pSrc + y * srcStep;
    for (std::int32_t i = 0; i < groups; ++i, d += 4, s += 4) {
      if (s[0] != nTransparent) d[0] = s[0];
      if (s[1] != nTransparent) d[1] = s[1];
      if (s[2] != nTransparent) d[2] = s[2];
      if (s[3] != nTransparent) d[3] = s[3];
    }
    for (std::int32_t i = 0; i < rest; ++i, ++d, ++s) {
      if (*s != nTransparent) *d = *s;
    }
  }
}

const RowLoops& PlainRowLoops() {
  // Always supported, which is what lets FastRowLoops fall back on it without asking.
  static const RowLoops loops{"plain", CopyRowsOpaquePlain, CopyRowsTransparentPlain, [] { return true; }};
  return loops;
}

// Holds copies of the variants, filled once and not changed afterwards, so the pointers
// RowLoopsNamed hands out stay valid. The plain entry is a copy too: tell it by its name, not by
// the address of PlainRowLoops().
std::span<const RowLoops> AllRowLoops() {
  static const std::vector<RowLoops> all = [] {
    std::vector<RowLoops> v{PlainRowLoops()};
    for (const RowLoops& fast : FastRowLoopVariants()) v.push_back(fast);
    return v;
  }();
  return all;
}

// supported() is asked before a match is handed out, because running loops with instructions the
// processor lacks would stop the program. name must not be null, as it goes to strcmp.
const RowLoops* RowLoopsNamed(const char* name) {
  for (const RowLoops& v : AllRowLoops())
    if (std::strcmp(v.name, name) == 0 && v.supported()) return &v;
  return nullptr;
}

// Looks the choice up once. A name that is not built in or not supported yields the plain loops,
// so callers always get something to run.
const RowLoops& FastRowLoops() {
  static const RowLoops* const best = [] {
    const RowLoops* chosen = RowLoopsNamed(ChoiceFor(ThisProcessorClass()).rowLoops);
    return chosen ? chosen : &PlainRowLoops();
  }();
  return *best;
}

// A null result is kept like any other, so callers must test it.
const SpanLoops* FastSpanLoops() {
  static const SpanLoops* best = SpanLoopsNamed(ChoiceFor(ThisProcessorClass()).spanLoops);
  return best;
}

void CopyRowsOpaque(BYTE* pDst, std::ptrdiff_t dstStep, const BYTE* pSrc, std::ptrdiff_t srcStep,
                    std::int32_t nWidth, std::int32_t nHeight) {
  FastRowLoops().opaque(pDst, dstStep, pSrc, srcStep, nWidth, nHeight);
}

void CopyRowsTransparent(BYTE* pDst, std::ptrdiff_t dstStep, const BYTE* pSrc, std::ptrdiff_t srcStep,
                         std::int32_t nWidth, std::int32_t nHeight, BYTE nTransparent) {
  FastRowLoops().transparent(pDst, dstStep, pSrc, srcStep, nWidth, nHeight, nTransparent);
}

// Does not ask loops.supported(); the caller must pass loops this processor can run.
std::int16_t CopyDibRect(const RowLoops& loops, const BITMAPINFOHEADER* pDstInfo, BYTE* pDstBits,
                         std::int16_t xDst, std::int16_t yDst, const BITMAPINFOHEADER* pSrcInfo,
                         const BYTE* pSrcBits, std::int16_t xSrc, std::int16_t ySrc, std::int16_t nWidth,
                         std::int16_t nHeight) {
  CopyPlan p{};
  if (!Plan(pDstInfo, pDstBits, xDst, yDst, pSrcInfo, pSrcBits, xSrc, ySrc, nWidth, nHeight, p)) return 0;
  loops.opaque(p.dst, p.dstStep, p.src, p.srcStep, p.width, p.height);
  return 1;
}

namespace {

// The copy out of kept rows in blocks that wrap round neither the period of rows nor the kept
// run of columns: one or two of each way for anything smaller. 1 when anything is copied.
template <typename Run>
std::int16_t EachRunOfRows(const BITMAPINFOHEADER* pDstInfo, BYTE* pDstBits, std::int16_t xDst, std::int16_t yDst,
                           const RepeatingRows& rows, std::int16_t xSrc, std::int16_t ySrc, std::int16_t nWidth,
                           std::int16_t nHeight, Run run) {
  // Asked before the header and bits are used for clipping.
  if (rows.Empty()) return 0;
  CopyPlan p{};
  if (!Plan(pDstInfo, pDstBits, xDst, yDst, rows.Header(), rows.Bits(), xSrc, ySrc, nWidth, nHeight, p)) return 0;
  for (std::int32_t k = 0; k < p.height;) {
    const std::int64_t row = static_cast<std::int64_t>(p.srcTop) + k;
    // Stops at the end of the period. With period 10, srcTop 7 and height 12, the first block is
    // rows 7 to 9 (n = 3) and the second starts at row 10, the period's first again, with n = 9.
    const auto n = static_cast<std::int32_t>(std::min<std::int64_t>(p.height - k, rows.Period() - row % rows.Period()));
    for (std::int32_t c = 0; c < p.width;) {
      const std::int64_t column = static_cast<std::int64_t>(p.srcLeft) + c;
      // RunFrom must give at least 1, or c would not advance and the loop would not end.
      const auto m = static_cast<std::int32_t>(std::min<std::int64_t>(p.width - c, rows.RunFrom(column)));
      // The destination follows the clipped plan, while the source comes from At and RowBytes; the
      // plan's own src and srcStep are left aside here.
      run(RowsCopy{p.dst + k * p.dstStep + c, p.dstStep, rows.At(column, row), rows.RowBytes(), m, n});
      c += m;
    }
    k += n;
  }
  return 1;
}

}  // namespace

std::int16_t CopyDibRect(const RowLoops& loops, const BITMAPINFOHEADER* pDstInfo, BYTE* pDstBits,
                         std::int16_t xDst, std::int16_t yDst, const RepeatingRows& rows, std::int16_t xSrc,
                         std::int16_t ySrc, std::int16_t nWidth, std::int16_t nHeight) {
  return EachRunOfRows(pDstInfo, pDstBits, xDst, yDst, rows, xSrc, ySrc, nWidth, nHeight, [&](const RowsCopy& c) {
    loops.opaque(c.dst, c.dstStep, c.src, c.srcStep, c.width, c.height);
  });
}

// The appended entries hold pointers and no pixels, so the destination and the kept rows must stay
// in place until the copies are made. Entries already in the list are kept.
std::int16_t PlanDibRect(const BITMAPINFOHEADER* pDstInfo, BYTE* pDstBits, std::int16_t xDst, std::int16_t yDst,
                         const RepeatingRows& rows, std::int16_t xSrc, std::int16_t ySrc, std::int16_t nWidth,
                         std::int16_t nHeight, std::vector<RowsCopy>& copies) {
  return EachRunOfRows(pDstInfo, pDstBits, xDst, yDst, rows, xSrc, ySrc, nWidth, nHeight,
                       [&](const RowsCopy& c) { copies.push_back(c); });
}

std::int16_t CopyDibRectTransparent(const RowLoops& loops, const BITMAPINFOHEADER* pDstInfo, BYTE* pDstBits,
                                    std::int16_t xDst, std::int16_t yDst, const BITMAPINFOHEADER* pSrcInfo,
                                    const BYTE* pSrcBits, std::int16_t xSrc, std::int16_t ySrc,
                                    std::int16_t nWidth, std::int16_t nHeight, std::int16_t nTransparent) {
  CopyPlan p{};
  if (!Plan(pDstInfo, pDstBits, xDst, yDst, pSrcInfo, pSrcBits, xSrc, ySrc, nWidth, nHeight, p)) return 0;
  // Only the low byte counts: -1 and 0x1FF both mean index 255.
  loops.transparent(p.dst, p.dstStep, p.src, p.srcStep, p.width, p.height, static_cast<BYTE>(nTransparent & 0xFF));
  return 1;
}

std::int16_t CopyDibRect(const BITMAPINFOHEADER* pDstInfo, BYTE* pDstBits, std::int16_t xDst, std::int16_t yDst,
                         const BITMAPINFOHEADER* pSrcInfo, const BYTE* pSrcBits, std::int16_t xSrc,
                         std::int16_t ySrc, std::int16_t nWidth, std::int16_t nHeight) {
  return CopyDibRect(FastRowLoops(), pDstInfo, pDstBits, xDst, yDst, pSrcInfo, pSrcBits, xSrc, ySrc, nWidth,
                     nHeight);
}

std::int16_t CopyDibRectTransparent(const BITMAPINFOHEADER* pDstInfo, BYTE* pDstBits, std::int16_t xDst,
                                    std::int16_t yDst, const BITMAPINFOHEADER* pSrcInfo, const BYTE* pSrcBits,
                                    std::int16_t xSrc, std::int16_t ySrc, std::int16_t nWidth,
                                    std::int16_t nHeight, std::int16_t nTransparent) {
  return CopyDibRectTransparent(FastRowLoops(), pDstInfo, pDstBits, xDst, yDst, pSrcInfo, pSrcBits, xSrc, ySrc,
                                nWidth, nHeight, nTransparent);
}

std::int16_t CopyDibRectTransparent(const SpanLoops& loops, const OpaqueSpans& spans,
                                    const BITMAPINFOHEADER* pDstInfo, BYTE* pDstBits, std::int16_t xDst,
                                    std::int16_t yDst, std::int16_t xSrc, std::int16_t ySrc, std::int16_t nWidth,
                                    std::int16_t nHeight) {
  if (spans.Empty()) return 0;
  CopyPlan p{};
  if (!Plan(pDstInfo, pDstBits, xDst, yDst, spans.Header(), spans.Bits(), xSrc, ySrc, nWidth, nHeight, p)) return 0;
  // The spans are listed by position in the source picture, so the loop needs the clipped corner
  // as well as the pointers. No transparent value is passed: the index already tells which bytes
  // to move.
  loops.copy(p.dst, p.dstStep, p.src, p.srcStep, spans, p.srcLeft, p.srcTop, p.width, p.height);
  return 1;
}

std::int16_t CopyDibRectTransparent(const OpaqueSpans& spans, const BITMAPINFOHEADER* pDstInfo, BYTE* pDstBits,
                                    std::int16_t xDst, std::int16_t yDst, std::int16_t xSrc, std::int16_t ySrc,
                                    std::int16_t nWidth, std::int16_t nHeight) {
  if (const SpanLoops* loops = FastSpanLoops())
    return CopyDibRectTransparent(*loops, spans, pDstInfo, pDstBits, xDst, yDst, xSrc, ySrc, nWidth, nHeight);
  // This path does not pass through the span overload above, so it makes the empty test itself
  // before using the picture's header, bits and transparent value.
  if (spans.Empty()) return 0;
  return CopyDibRectTransparent(FastRowLoops(), pDstInfo, pDstBits, xDst, yDst, spans.Header(), spans.Bits(), xSrc, ySrc,
                                nWidth, nHeight, spans.Transparent());
}
