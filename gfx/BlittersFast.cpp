// Fast row loops. A transparent row is taken in wide groups: a group with no
// transparent byte is stored whole, a group with no opaque byte is skipped,
// and a mixed group writes only its opaque bytes (whole four-byte units where
// it can, single bytes otherwise, or a masked store), so that no destination
// byte under a transparent pixel is ever read or written. Rows are read and
// written only within their nWidth bytes; the last group of a row overlaps
// the one before it instead of running past the row's end.
#include "gfx/BlittersFast.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "platform/Prefetch.h"
#include "platform/RowCopy.h"

#if defined(__x86_64__)
#include <immintrin.h>
#define ZUMBLY_X86_64 1
#endif

namespace {

// Writes byte i of the group where bit i of keep is set.
inline void WriteOpaqueBytes(BYTE* d, const BYTE* s, std::uint64_t keep) {
  while (keep) {
    const int q = std::countr_zero(keep) & ~3;
    const auto nibble = static_cast<unsigned>((keep >> q) & 0xF);
    if (nibble == 0xF) {
      std::memcpy(d + q, s + q, 4);
    } else {
      for (unsigned n = nibble; n; n &= n - 1) {
        const int i = q + std::countr_zero(n);
        d[i] = s[i];
      }
    }
    keep &= ~(std::uint64_t{0xF} << q);
  }
}

inline void RowScalar(BYTE* d, const BYTE* s, std::int32_t w, BYTE t) {
  for (std::int32_t i = 0; i < w; ++i)
    if (s[i] != t) d[i] = s[i];
}

// A row of several lines starts a stream that the hardware prefetcher follows. The narrow
// rectangles of erasing a sprite are short rows a pitch apart, which it does not see as one:
// their lines are asked for a few rows ahead.
inline constexpr std::int32_t kShortRow = 256;

void OpaqueMemcpy(BYTE* pDst, std::ptrdiff_t dstStep, const BYTE* pSrc, std::ptrdiff_t srcStep, std::int32_t nWidth,
                  std::int32_t nHeight) {
  if (nWidth <= 0) return;
  const auto n = static_cast<std::size_t>(nWidth);
  if (nWidth >= kShortRow) {
    for (std::int32_t y = 0; y < nHeight; ++y) std::memcpy(pDst + y * dstStep, pSrc + y * srcStep, n);
    return;
  }
  const auto copy = [&](std::int32_t y) { rowcopy::Copy(pDst + y * dstStep, pSrc + y * srcStep, n); };
  if (n <= prefetch::kNarrowRow) {
    prefetch::EachRowAsking(
        nHeight,
        [&](std::int32_t r) {
          prefetch::NarrowRow(pSrc + r * srcStep, n);
          prefetch::NarrowRow(pDst + r * dstStep, n);
        },
        copy);
    return;
  }
  for (std::int32_t y = 0; y < nHeight; ++y) {
    prefetch::RowsAhead(pSrc, srcStep, n, y, nHeight);
    prefetch::RowsAhead(pDst, dstStep, n, y, nHeight);
    copy(y);
  }
}

// Runs a row function over every row.
template <void (*Row)(BYTE*, const BYTE*, std::int32_t, BYTE)>
void EachRow(BYTE* pDst, std::ptrdiff_t dstStep, const BYTE* pSrc, std::ptrdiff_t srcStep, std::int32_t nWidth,
             std::int32_t nHeight, BYTE t) {
  if (nWidth <= 0) return;
  for (std::int32_t y = 0; y < nHeight; ++y) Row(pDst + y * dstStep, pSrc + y * srcStep, nWidth, t);
}

// Portable: eight bytes at a time in a 64-bit word.
inline std::uint64_t Load64(const BYTE* p) {
  std::uint64_t v;
  std::memcpy(&v, p, 8);
  return v;
}

// Bit i set where byte i of v differs from the key byte (exact, no false matches).
inline std::uint32_t OpaqueMask8(std::uint64_t v, std::uint64_t key8) {
  constexpr std::uint64_t kLow7 = 0x7F7F7F7F7F7F7F7Full;
  const std::uint64_t x = v ^ key8;
  const std::uint64_t high = (((x & kLow7) + kLow7) | x) & ~kLow7;
  const std::uint64_t ordered = std::endian::native == std::endian::little ? high : __builtin_bswap64(high);
  return static_cast<std::uint32_t>(((ordered >> 7) * 0x0102040810204080ull) >> 56);
}

inline void Group8(BYTE* d, const BYTE* s, std::uint64_t key8, std::uint32_t fresh) {
  const std::uint32_t keep = OpaqueMask8(Load64(s), key8);
  if (keep == 0xFF) {
    std::memcpy(d, s, 8);  // bytes already written get the same values again
  } else if (keep & fresh) {
    WriteOpaqueBytes(d, s, keep & fresh);
  }
}

void RowSwar(BYTE* d, const BYTE* s, std::int32_t w, BYTE t) {
  if (w < 8) return RowScalar(d, s, w, t);
  const std::uint64_t key8 = 0x0101010101010101ull * t;
  std::int32_t x = 0;
  for (; x + 8 <= w; x += 8) Group8(d + x, s + x, key8, 0xFF);
  if (x < w) Group8(d + w - 8, s + w - 8, key8, (0xFFu << (x - (w - 8))) & 0xFF);
}

bool Always() { return true; }

#if ZUMBLY_X86_64
inline void Group16(BYTE* d, const BYTE* s, __m128i key, std::uint32_t fresh) {
  const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s));
  const auto keep = static_cast<std::uint32_t>(~_mm_movemask_epi8(_mm_cmpeq_epi8(v, key)) & 0xFFFF);
  if (keep == 0xFFFF) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d), v);
  } else if (keep & fresh) {
    WriteOpaqueBytes(d, s, keep & fresh);
  }
}

void RowSse2(BYTE* d, const BYTE* s, std::int32_t w, BYTE t) {
  if (w < 16) return RowSwar(d, s, w, t);
  const __m128i key = _mm_set1_epi8(static_cast<char>(t));
  std::int32_t x = 0;
  for (; x + 16 <= w; x += 16) Group16(d + x, s + x, key, 0xFFFF);
  if (x < w) Group16(d + w - 16, s + w - 16, key, (0xFFFFu << (x - (w - 16))) & 0xFFFF);
}

__attribute__((target("avx2"))) inline void Group32(BYTE* d, const BYTE* s, __m256i key, std::uint32_t fresh) {
  const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s));
  const auto keep = ~static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(v, key)));
  if (keep == 0xFFFFFFFFu) {
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(d), v);
  } else if (keep & fresh) {
    WriteOpaqueBytes(d, s, keep & fresh);
  }
}

__attribute__((target("avx2"))) void RowAvx2(BYTE* d, const BYTE* s, std::int32_t w, BYTE t) {
  if (w < 32) return RowSse2(d, s, w, t);
  const __m256i key = _mm256_set1_epi8(static_cast<char>(t));
  std::int32_t x = 0;
  for (; x + 32 <= w; x += 32) Group32(d + x, s + x, key, 0xFFFFFFFFu);
  if (x < w) Group32(d + w - 32, s + w - 32, key, 0xFFFFFFFFu << (x - (w - 32)));
}

// Byte-masked loads and stores: masked-off bytes are neither read nor written.
__attribute__((target("avx512f,avx512bw"))) void RowAvx512(BYTE* d, const BYTE* s, std::int32_t w, BYTE t) {
  const __m512i key = _mm512_set1_epi8(static_cast<char>(t));
  std::int32_t x = 0;
  for (; x + 64 <= w; x += 64) {
    const __m512i v = _mm512_loadu_si512(s + x);
    _mm512_mask_storeu_epi8(d + x, _mm512_cmpneq_epi8_mask(v, key), v);
  }
  if (x < w) {
    const __mmask64 inside = (~std::uint64_t{0}) >> (64 - (w - x));
    const __m512i v = _mm512_maskz_loadu_epi8(inside, s + x);
    _mm512_mask_storeu_epi8(d + x, _mm512_mask_cmpneq_epi8_mask(inside, v, key), v);
  }
}

bool HasAvx2() { return __builtin_cpu_supports("avx2"); }
bool HasAvx512() { return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw"); }
#endif

const RowLoops kVariants[] = {
    {"swar", OpaqueMemcpy, EachRow<RowSwar>, Always},
#if ZUMBLY_X86_64
    {"sse2", OpaqueMemcpy, EachRow<RowSse2>, Always},
    {"avx2", OpaqueMemcpy, EachRow<RowAvx2>, HasAvx2},
    {"avx512bw", OpaqueMemcpy, EachRow<RowAvx512>, HasAvx512},
#endif
};

}  // namespace

std::span<const RowLoops> FastRowLoopVariants() { return kVariants; }
