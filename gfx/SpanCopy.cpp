#include "gfx/SpanCopy.h"

#include <algorithm>
#include <cstring>

#include "platform/Prefetch.h"
#include "platform/RowCopy.h"

#if defined(__x86_64__)
#include <immintrin.h>
#define ZUMBLY_X86_64 1
#endif

namespace {

template <std::size_t N>
inline void Copy(BYTE* d, const BYTE* s) {
  std::memcpy(d, s, N);
}

#if ZUMBLY_X86_64
__attribute__((target("avx2"))) inline void Copy32(BYTE* d, const BYTE* s) {
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(d), _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s)));
}

// Below 32 bytes the short-row copy's 16-byte moves.
__attribute__((target("avx2"))) inline void Move32(BYTE* d, const BYTE* s, std::uint32_t n) {
  if (n < 32) return rowcopy::Copy(d, s, n);
  for (std::uint32_t i = 0; i < n - 32; i += 32) Copy32(d + i, s + i);
  Copy32(d + n - 32, s + n - 32);
}
#endif

// What a whole-picture copy reads of its index, asked for well ahead of its moves while they
// run: a drawing that starts cold otherwise waits on these lines, which hold its picture's
// bytes, and the hardware prefetcher follows them too late (in the bench's cold presented
// step on an AMD EPYC, Zen 5, composing took 73.4-74.6 us asking for nothing ahead, 72.6-73.2
// asking 1 KB ahead, 71.3-72.5 asking 2 KB ahead). The widest moves, which hold most of the
// bytes, ask before each run of sixteen: for the lines of bytes sixteen moves take, 2 KB on,
// and a line of offsets as far on. Asking before every move instead cost a third more on the
// banner's hot copy, whose moves are nearly all wide; in runs it costs a fifth. An ask past the
// end asks for the last line again.
class StreamAhead {
 public:
  StreamAhead(const OpaqueSpans& spans, const std::int32_t* offsets)
      : m_lastByte(reinterpret_cast<std::uintptr_t>(spans.MoveBytes()) + spans.MoveByteCount() - 1),
        m_offsets(offsets),
        m_lastOffset(spans.MoveStart(OpaqueSpans::kMoveClasses) - 1) {}
  // Before moves [move, move + kMovesAsked) of class c, whose bytes start at `bytes`.
  template <int c>
  void Ask(const BYTE* bytes, std::uint32_t move) const {
    constexpr std::uintptr_t kBytes = kMovesAsked * OpaqueSpans::kMoveSizes[c];
    const auto first = reinterpret_cast<std::uintptr_t>(bytes) + kBytesAhead;
    for (std::uintptr_t at = first; at < first + kBytes; at += prefetch::kLine)
      prefetch::Line(reinterpret_cast<const void*>(std::min(at, m_lastByte)));
    prefetch::Line(m_offsets + std::min(move + kOffsetsAhead, m_lastOffset));
  }
  // Moves asked for at once: a line of their offsets.
  static constexpr std::uint32_t kMovesAsked = 16;

 private:
  static constexpr std::uintptr_t kBytesAhead = 2048;
  static constexpr std::uint32_t kOffsetsAhead = 64;  // as far ahead as the bytes, at 32 bytes a move
  std::uintptr_t m_lastByte;
  const std::int32_t* m_offsets;
  std::uint32_t m_lastOffset;
};

// A whole picture (the usual case: a sprite inside the surface) is copied by its fixed-size
// moves, one loop per size and no test of the data, each move to the byte offset the index
// keeps for this row step, from the index's copy of the moves' bytes, read front to back: no
// multiplication per move, and one offset read a move. A clipped one, or one whose
// offsets would not fit, goes row by row from the picture, each span cut to
// [left, left + nWidth) first. A macro, not a template: each variant's body must be compiled
// inside its own function for that function's instruction set to reach the moves.
#define ZUMBLY_SPAN_COPY(COPY32, COPY16, MOVE)                                                     \
  if (left == 0 && top == 0 && nWidth == spans.Width() && nHeight == spans.Height()) {             \
    if (const std::int32_t* offsets = spans.MoveOffsets(dstStep)) {                                \
      const BYTE* bytes = spans.MoveBytes();                                                       \
      const StreamAhead ahead(spans, offsets);                                                     \
      ZUMBLY_ASKING_MOVES(0, COPY32)                                                               \
      ZUMBLY_ASKING_MOVES(1, COPY16)                                                               \
      ZUMBLY_MOVES(2, Copy<8>)                                                                     \
      ZUMBLY_MOVES(3, Copy<4>)                                                                     \
      ZUMBLY_MOVES(4, Copy<2>)                                                                     \
      ZUMBLY_MOVES(5, Copy<1>)                                                                     \
      return;                                                                                      \
    }                                                                                              \
  }                                                                                                \
  const std::uint32_t* starts = spans.RowStarts() + top;                                           \
  const OpaqueSpans::Span* all = spans.Spans();                                                    \
  const std::int32_t right = left + nWidth;                                                        \
  for (std::int32_t y = 0; y < nHeight; ++y) {                                                     \
    BYTE* d = pDst + y * dstStep;                                                                  \
    const BYTE* s = pSrc + y * srcStep;                                                            \
    for (std::uint32_t k = starts[y], end = starts[y + 1]; k < end; ++k) {                         \
      const std::int32_t b = all[k].begin > left ? all[k].begin : left;                            \
      const std::int32_t e = all[k].end < right ? all[k].end : right;                              \
      if (b < e) MOVE(d + (b - left), s + (b - left), static_cast<std::uint32_t>(e - b));          \
    }                                                                                              \
  }

#define ZUMBLY_MOVES(CLASS, COPY)                                                                  \
  for (std::uint32_t k = spans.MoveStart(CLASS), end = spans.MoveStart(CLASS + 1); k < end;        \
       ++k, bytes += OpaqueSpans::kMoveSizes[CLASS])                                               \
    COPY(pDst + offsets[k], bytes);

// The same in runs of StreamAhead::kMovesAsked moves, each run first asking for the index's
// bytes and offsets a stretch ahead of it.
#define ZUMBLY_ASKING_MOVES(CLASS, COPY)                                                           \
  for (std::uint32_t k = spans.MoveStart(CLASS), end = spans.MoveStart(CLASS + 1); k < end;) {     \
    ahead.Ask<CLASS>(bytes, k);                                                                    \
    for (const std::uint32_t asked = std::min(k + StreamAhead::kMovesAsked, end); k < asked;       \
         ++k, bytes += OpaqueSpans::kMoveSizes[CLASS])                                             \
      COPY(pDst + offsets[k], bytes);                                                              \
  }

// Fixed-size copies, which the compiler makes of the widest moves the target has: SSE2's on
// x86-64, NEON's on AArch64, pairs or quads of general registers where there are no vector
// registers. (Splitting them into 8-byte moves by hand measured 30% slower on x86-64, and the
// 16-byte intrinsics compiled to the same instructions as this.)
void SpansPortable(BYTE* pDst, std::ptrdiff_t dstStep, const BYTE* pSrc, std::ptrdiff_t srcStep,
                   const OpaqueSpans& spans, std::int32_t left, std::int32_t top, std::int32_t nWidth,
                   std::int32_t nHeight) {
  ZUMBLY_SPAN_COPY(Copy<32>, Copy<16>, rowcopy::Copy)
}

bool Always() { return true; }

#if ZUMBLY_X86_64
__attribute__((target("avx2"))) void SpansAvx2(BYTE* pDst, std::ptrdiff_t dstStep, const BYTE* pSrc,
                                               std::ptrdiff_t srcStep, const OpaqueSpans& spans, std::int32_t left,
                                               std::int32_t top, std::int32_t nWidth, std::int32_t nHeight) {
  ZUMBLY_SPAN_COPY(Copy32, Copy<16>, Move32)
}

bool HasAvx2() { return __builtin_cpu_supports("avx2"); }
#endif

#undef ZUMBLY_ASKING_MOVES
#undef ZUMBLY_MOVES
#undef ZUMBLY_SPAN_COPY

const SpanLoops kVariants[] = {
    {"spans_portable", SpansPortable, Always},
#if ZUMBLY_X86_64
    {"spans_avx2", SpansAvx2, HasAvx2},
#endif
};

}  // namespace

std::span<const SpanLoops> AllSpanLoops() { return kVariants; }

const SpanLoops* SpanLoopsNamed(const char* name) {
  if (!name) return nullptr;
  for (const SpanLoops& v : kVariants)
    if (std::strcmp(v.name, name) == 0 && v.supported()) return &v;
  return nullptr;
}
