#include "platform/sdl2/PaletteConversion.h"

#include <algorithm>
#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
#define ZUMBLY_X86_64 1
#endif

#include "platform/LineAligned.h"
#include "platform/Prefetch.h"
#include "platform/Screen.h"

namespace {

std::uint32_t Compose(const PALETTEENTRY& e, PixelLayout layout) {
  return (static_cast<std::uint32_t>(e.peRed) << layout.redShift) |
         (static_cast<std::uint32_t>(e.peGreen) << layout.greenShift) |
         (static_cast<std::uint32_t>(e.peBlue) << layout.blueShift);
}

}  // namespace

PixelTable MakePixelTable(const Palette256& palette, PixelLayout layout) {
  PixelTable table{};
  for (std::size_t i = 0; i < table.size(); ++i) table[i] = Compose(palette[i], layout);
  return table;
}

ZUMBLY_LINE_ALIGNED void ConvertRowPlain(const std::uint8_t* src, std::uint32_t* dst, int count,
                                         const Palette256& palette, PixelLayout layout) {
  for (int i = 0; i < count; ++i) dst[i] = Compose(palette[src[i]], layout);
}

namespace {
void RowScalar(const std::uint32_t* table, const std::uint8_t*, const std::uint8_t* src, std::uint32_t* dst,
               int count);
}  // namespace

void ConvertRow(const std::uint8_t* src, std::uint32_t* dst, int count, const PixelTable& table) {
  RowScalar(table.data(), nullptr, src, dst, count);
}

PairTable::PairTable(const PixelTable& table) : m_pairs(new std::uint64_t[65536]), m_single(table) {
  // Index = first pixel | second pixel << 8, read as a little-endian pair.
  for (std::uint32_t second = 0; second < 256; ++second) {
    for (std::uint32_t first = 0; first < 256; ++first) {
      m_pairs[first | (second << 8)] = static_cast<std::uint64_t>(table[first]) |
                                       (static_cast<std::uint64_t>(table[second]) << 32);
    }
  }
}

void PairTable::ConvertRow(const std::uint8_t* src, std::uint32_t* dst, int count) const {
  int i = 0;
  for (; i + 2 <= count; i += 2) {
    std::uint16_t pair;
    std::memcpy(&pair, src + i, 2);
    const std::uint64_t two = m_pairs[pair];
    std::memcpy(dst + i, &two, 8);
  }
  if (i < count) dst[i] = m_single[src[i]];
}

namespace {

void RowScalar(const std::uint32_t* table, const std::uint8_t*, const std::uint8_t* src, std::uint32_t* dst,
               int count) {
  int i = 0;
  for (; i + 4 <= count; i += 4) {
    std::uint32_t four;
    std::memcpy(&four, src + i, 4);
    dst[i] = table[four & 0xFF];
    dst[i + 1] = table[(four >> 8) & 0xFF];
    dst[i + 2] = table[(four >> 16) & 0xFF];
    dst[i + 3] = table[four >> 24];
  }
  for (; i < count; ++i) dst[i] = table[src[i]];
}

std::uint32_t* RowAt(std::uint8_t* dst, std::ptrdiff_t pitch, int y) { return reinterpret_cast<std::uint32_t*>(dst + y * pitch); }

// Before row y: the source and target rows a few rows on. Each target row is four
// times the source row and usually not in any cache: asking early lets the misses
// of several rows overlap.
inline void RowsAhead(const std::uint8_t* src, std::ptrdiff_t srcPitch, const std::uint8_t* dst,
                      std::ptrdiff_t dstPitch, int count, int y, int rows) {
  prefetch::RowsAhead(src, srcPitch, static_cast<std::size_t>(count), y, rows);
  prefetch::RowsAhead(dst, dstPitch, static_cast<std::size_t>(count) * 4, y, rows);
}

void RowsScalar(const std::uint32_t* table, const std::uint8_t* planes, const std::uint8_t* src,
                std::ptrdiff_t srcPitch, std::uint8_t* dst, std::ptrdiff_t dstPitch, int count, int rows) {
  for (int y = 0; y < rows; ++y) {
    RowsAhead(src, srcPitch, dst, dstPitch, count, y, rows);
    RowScalar(table, planes, src + y * srcPitch, RowAt(dst, dstPitch, y), count);
  }
}

bool Always() { return true; }

// Rows through the cache, eight pixels a round by eight(s, d), which converts the eight at s
// into d; a row's last few pixels are converted as its last eight, writing some of the ones
// before again with the same values, and rows shorter than eight go through the scalar form.
// (The AVX2 forms below do the same in a loop built for AVX2.)
template <typename Eight>
inline void RowsByEights(const std::uint32_t* table, const std::uint8_t* planes, const std::uint8_t* src,
                         std::ptrdiff_t srcPitch, std::uint8_t* dst, std::ptrdiff_t dstPitch, int count, int rows,
                         Eight eight) {
  for (int y = 0; y < rows; ++y) {
    RowsAhead(src, srcPitch, dst, dstPitch, count, y, rows);
    const std::uint8_t* s = src + y * srcPitch;
    std::uint32_t* d = RowAt(dst, dstPitch, y);
    int i = 0;
    for (; i + 8 <= count; i += 8) eight(s + i, d + i);
    if (i == count) continue;
    if (count >= 8) {
      eight(s + count - 8, d + count - 8);
    } else {
      RowScalar(table, planes, s, d, count);
    }
  }
}

inline std::uint64_t EightIndices(const std::uint8_t* s) {
  std::uint64_t e;
  std::memcpy(&e, s, 8);
  return e;
}

// Four 32-bit pixels in the compiler's own vector type, which each target lowers to its vector
// unit (SSE2 on x86-64, NEON on ARM) or to plain words where it has none.
typedef std::uint32_t PortableFour __attribute__((vector_size(16)));

// One table entry in the first lane of a vector, the others zero. Copied in as bytes, so that
// the compiler loads it straight into a vector register: four scalars put together as one
// vector, GCC took half of them through a general register first, a move more per pixel.
inline PortableFour FirstLane(const std::uint32_t* entry) {
  PortableFour v{};
  std::memcpy(&v, entry, sizeof *entry);
  return v;
}

// The pixels of the four indices in e, its lowest byte first, interleaved by shuffles that each
// target lowers to its own unpacks.
inline PortableFour FourLookedUp(const std::uint32_t* table, std::uint32_t e) {
  const PortableFour a = FirstLane(table + (e & 0xFF)), b = FirstLane(table + ((e >> 8) & 0xFF));
  const PortableFour c = FirstLane(table + ((e >> 16) & 0xFF)), d = FirstLane(table + (e >> 24));
  const PortableFour ab = __builtin_shufflevector(a, b, 0, 4, 1, 5);
  const PortableFour cd = __builtin_shufflevector(c, d, 0, 4, 1, 5);
  return __builtin_shufflevector(ab, cd, 0, 1, 4, 5);
}

// Eight pixels a round as two lookups of four, each stored whole, where the scalar form makes a
// store a pixel (in the presented step on an AMD EPYC, Zen 5, cold: 94-95 us of conversion
// against the scalar form's 118-119; built from four scalars instead of FirstLane, 101-104).
void RowsPortableLoads(const std::uint32_t* table, const std::uint8_t* planes, const std::uint8_t* src,
                       std::ptrdiff_t srcPitch, std::uint8_t* dst, std::ptrdiff_t dstPitch, int count, int rows) {
  const auto eight = [table](const std::uint8_t* s, std::uint32_t* d) {
    const std::uint64_t e = EightIndices(s);
    const PortableFour first = FourLookedUp(table, static_cast<std::uint32_t>(e));
    std::memcpy(d, &first, sizeof first);
    const PortableFour second = FourLookedUp(table, static_cast<std::uint32_t>(e >> 32));
    std::memcpy(d + 4, &second, sizeof second);
  };
  RowsByEights(table, planes, src, srcPitch, dst, dstPitch, count, rows, eight);
}

#if ZUMBLY_X86_64
// Four pixels looked up by plain loads, put together with SSE2's unpacks (it has no insert of
// a 32-bit word): one 16-byte store where the scalar form makes four.
inline __m128i LoadedFour(const std::uint32_t* t, std::uint32_t e) {
  const __m128i a = _mm_cvtsi32_si128(static_cast<int>(t[e & 0xFF]));
  const __m128i b = _mm_cvtsi32_si128(static_cast<int>(t[(e >> 8) & 0xFF]));
  const __m128i c = _mm_cvtsi32_si128(static_cast<int>(t[(e >> 16) & 0xFF]));
  const __m128i d = _mm_cvtsi32_si128(static_cast<int>(t[e >> 24]));
  return _mm_unpacklo_epi64(_mm_unpacklo_epi32(a, b), _mm_unpacklo_epi32(c, d));
}

// The streamed forms write each whole, aligned 64-byte line of the target with non-temporal
// stores, which neither read the line first nor keep it in the cache. The target is written
// here and read by the display server, never read back by us: fetching its lines for
// ownership would double the memory traffic of a frame, and keeping them would push the
// frame's own pictures out of the cache. The partial lines at the ends of a row are written
// as usual.

// A row's pixels before its first line boundary, and the whole 16-pixel lines after them.
struct LineSplit {
  int head;
  int lines;
};
inline LineSplit SplitAtLines(const std::uint32_t* d, int count) {
  // Whole pixels only meet 64-byte lines on 4-byte steps; otherwise nothing is streamed.
  const auto address = reinterpret_cast<std::uintptr_t>(d);
  if (address & 3) return LineSplit{count, 0};
  const int head = std::min(count, static_cast<int>((64 - (address & 63)) & 63) / 4);
  return LineSplit{head, (count - head) / 16};
}

// Before row y: the source rows a few rows on and, of the target rows, only their end lines,
// the streamed ones being written without being read. The end lines are asked for even when
// they are whole and will be streamed: each target row lies on a page of its own, and the
// request finds the page ahead of the stores (leaving it out measured a quarter slower).
inline void StreamedRowsAhead(const std::uint8_t* src, std::ptrdiff_t srcPitch, std::uint8_t* dst,
                              std::ptrdiff_t dstPitch, int count, int y, int rows) {
  prefetch::RowsAhead(src, srcPitch, static_cast<std::size_t>(count), y, rows);
  const int last = std::min(rows - 1, y + prefetch::kRowsAhead);
  for (int r = y == 0 ? 1 : last; r <= last && r > y; ++r) {
    const std::uint32_t* row = RowAt(dst, dstPitch, r);
    prefetch::Line(row);
    prefetch::Line(row + count - 1);
  }
}

// Every row split at its lines: lines(s, d, n) converts and streams n whole lines to the
// line-aligned d, the ends go through the scalar form. Streamed stores are weakly ordered,
// so RowConverter fences them before the target is handed on.
template <typename Lines>
inline void StreamRows(const std::uint32_t* table, const std::uint8_t* src, std::ptrdiff_t srcPitch, std::uint8_t* dst,
                       std::ptrdiff_t dstPitch, int count, int rows, Lines lines) {
  for (int y = 0; y < rows; ++y) {
    StreamedRowsAhead(src, srcPitch, dst, dstPitch, count, y, rows);
    const std::uint8_t* s = src + y * srcPitch;
    std::uint32_t* d = RowAt(dst, dstPitch, y);
    const LineSplit split = SplitAtLines(d, count);
    RowScalar(table, nullptr, s, d, split.head);
    lines(s + split.head, d + split.head, split.lines);
    const int done = split.head + 16 * split.lines;
    RowScalar(table, nullptr, s + done, d + done, count - done);
  }
}

void RowsScalarStreamed(const std::uint32_t* table, const std::uint8_t*, const std::uint8_t* src,
                        std::ptrdiff_t srcPitch, std::uint8_t* dst, std::ptrdiff_t dstPitch, int count, int rows) {
  StreamRows(table, src, srcPitch, dst, dstPitch, count, rows, [table](const std::uint8_t* s, std::uint32_t* d, int n) {
    // Eight source pixels read at once: reading them one by one after each store (which may
    // alias them) ran out of registers.
    const std::uint32_t* t = table;
    const auto four = [t](std::uint64_t e, int shift) {
      return LoadedFour(t, static_cast<std::uint32_t>(e >> shift));
    };
    for (int line = 0; line < n; ++line, s += 16, d += 16) {
      std::uint64_t first, second;
      std::memcpy(&first, s, 8);
      std::memcpy(&second, s + 8, 8);
      _mm_stream_si128(reinterpret_cast<__m128i*>(d), four(first, 0));
      _mm_stream_si128(reinterpret_cast<__m128i*>(d + 4), four(first, 32));
      _mm_stream_si128(reinterpret_cast<__m128i*>(d + 8), four(second, 0));
      _mm_stream_si128(reinterpret_cast<__m128i*>(d + 12), four(second, 32));
    }
  });
}

// Eight pixels a round as two lookups of four put together by SSE2. Four a round, the last few
// as the last four, had converted in 103-105 us where this takes 97-100 (cold, in the presented
// step on an AMD EPYC, Zen 5).
void RowsSse2Loads(const std::uint32_t* table, const std::uint8_t* planes, const std::uint8_t* src,
                   std::ptrdiff_t srcPitch, std::uint8_t* dst, std::ptrdiff_t dstPitch, int count, int rows) {
  const auto eight = [table](const std::uint8_t* s, std::uint32_t* d) {
    const std::uint64_t e = EightIndices(s);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d), LoadedFour(table, static_cast<std::uint32_t>(e)));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d + 4), LoadedFour(table, static_cast<std::uint32_t>(e >> 32)));
  };
  RowsByEights(table, planes, src, srcPitch, dst, dstPitch, count, rows, eight);
}

// Eight pixels looked up at s, by one gather.
struct Gathered {
  const int* base;
  __attribute__((target("avx2"))) __m256i operator()(const std::uint8_t* s) const {
    return _mm256_i32gather_epi32(base, _mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(s))), 4);
  }
};

// Eight pixels looked up at s by plain loads, put together in a vector. Where the processor's
// gather is slow (about two cycles a pixel on the AMD EPYC measured), eight loads and inserts
// beat it.
struct Loaded {
  const std::uint32_t* t;
  __attribute__((target("avx2"))) __m256i operator()(const std::uint8_t* s) const {
    std::uint64_t e;
    std::memcpy(&e, s, 8);
    __m128i low = _mm_cvtsi32_si128(static_cast<int>(t[e & 0xFF]));
    low = _mm_insert_epi32(low, static_cast<int>(t[(e >> 8) & 0xFF]), 1);
    low = _mm_insert_epi32(low, static_cast<int>(t[(e >> 16) & 0xFF]), 2);
    low = _mm_insert_epi32(low, static_cast<int>(t[(e >> 24) & 0xFF]), 3);
    __m128i high = _mm_cvtsi32_si128(static_cast<int>(t[(e >> 32) & 0xFF]));
    high = _mm_insert_epi32(high, static_cast<int>(t[(e >> 40) & 0xFF]), 1);
    high = _mm_insert_epi32(high, static_cast<int>(t[(e >> 48) & 0xFF]), 2);
    high = _mm_insert_epi32(high, static_cast<int>(t[e >> 56]), 3);
    return _mm256_inserti128_si256(_mm256_castsi128_si256(low), high, 1);
  }
};

// Rows through the cache, eight pixels a lookup. A row's last few pixels are looked up as its
// last eight, writing some of the ones before again with the same values: one more lookup
// instead of a scalar loop, where a twelfth of a presented frame's conversion went. Rows
// shorter than eight go through the scalar form.
template <typename Eight>
__attribute__((target("avx2"))) void CachedRowsByEights(const std::uint32_t* table, const std::uint8_t* planes,
                                                        const std::uint8_t* src, std::ptrdiff_t srcPitch,
                                                        std::uint8_t* dst, std::ptrdiff_t dstPitch, int count,
                                                        int rows, Eight eight) {
  for (int y = 0; y < rows; ++y) {
    RowsAhead(src, srcPitch, dst, dstPitch, count, y, rows);
    const std::uint8_t* s = src + y * srcPitch;
    std::uint32_t* d = RowAt(dst, dstPitch, y);
    int i = 0;
    for (; i + 8 <= count; i += 8) _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + i), eight(s + i));
    if (i == count) continue;
    if (count >= 8) {
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + count - 8), eight(s + count - 8));
    } else {
      RowScalar(table, planes, s, d, count);
    }
  }
}

// Whole lines streamed, two lookups of eight a line.
template <typename Eight>
struct StreamedByEights {
  Eight eight;
  __attribute__((target("avx2"))) void operator()(const std::uint8_t* s, std::uint32_t* d, int n) const {
    // A copy of its own: the streamed stores may alias this object, which would be read again after each.
    const Eight lookup = eight;
    for (int line = 0; line < n; ++line, s += 16, d += 16) {
      _mm256_stream_si256(reinterpret_cast<__m256i*>(d), lookup(s));
      _mm256_stream_si256(reinterpret_cast<__m256i*>(d + 8), lookup(s + 8));
    }
  }
};

__attribute__((target("avx2"))) void RowsAvx2(const std::uint32_t* table, const std::uint8_t* planes,
                                              const std::uint8_t* src, std::ptrdiff_t srcPitch, std::uint8_t* dst,
                                              std::ptrdiff_t dstPitch, int count, int rows) {
  CachedRowsByEights(table, planes, src, srcPitch, dst, dstPitch, count, rows,
                     Gathered{reinterpret_cast<const int*>(table)});
}

__attribute__((target("avx2"))) void RowsAvx2Streamed(const std::uint32_t* table, const std::uint8_t*,
                                                      const std::uint8_t* src, std::ptrdiff_t srcPitch,
                                                      std::uint8_t* dst, std::ptrdiff_t dstPitch, int count,
                                                      int rows) {
  StreamRows(table, src, srcPitch, dst, dstPitch, count, rows,
             StreamedByEights<Gathered>{Gathered{reinterpret_cast<const int*>(table)}});
}

__attribute__((target("avx2"))) void RowsAvx2Loads(const std::uint32_t* table, const std::uint8_t* planes,
                                                   const std::uint8_t* src, std::ptrdiff_t srcPitch, std::uint8_t* dst,
                                                   std::ptrdiff_t dstPitch, int count, int rows) {
  CachedRowsByEights(table, planes, src, srcPitch, dst, dstPitch, count, rows, Loaded{table});
}

__attribute__((target("avx2"))) void RowsAvx2LoadsStreamed(const std::uint32_t* table, const std::uint8_t*,
                                                           const std::uint8_t* src, std::ptrdiff_t srcPitch,
                                                           std::uint8_t* dst, std::ptrdiff_t dstPitch, int count,
                                                           int rows) {
  StreamRows(table, src, srcPitch, dst, dstPitch, count, rows, StreamedByEights<Loaded>{Loaded{table}});
}

// 64 pixels a round. Each byte plane is looked up with two 128-byte permutes, one for
// indices below 128 and one above, then the four planes are interleaved into pixels.
// Interleaving works within 128-bit lanes, so the indices are first reordered so that
// the interleaved pixels come out in order: output vector v, lane l, dword j is made
// from index byte 16l + 4v + j, which must hold pixel 16v + 4l + j.
struct OrderBytes {
  alignas(64) std::uint8_t bytes[64];
  constexpr OrderBytes() : bytes{} {
    for (int l = 0; l < 4; ++l)
      for (int v = 0; v < 4; ++v)
        for (int j = 0; j < 4; ++j) bytes[16 * l + 4 * v + j] = static_cast<std::uint8_t>(16 * v + 4 * l + j);
  }
};
constexpr OrderBytes kOrder;

struct VbmiPlanes {
  __m512i p[4][4];  // plane k, quarter q: entries 64q .. 64q + 63
};

// Inlined and unrolled wherever it is used, so that the sixteen table vectors stay in registers.
__attribute__((target("avx512f,avx512bw,avx512vbmi"), always_inline)) inline void Lookup64(const VbmiPlanes& t,
                                                                                            __m512i order,
                                                                                            __m512i index,
                                                                                            __m512i out[4]) {
  // The zero-masked form: GCC 12's plain one reads an undefined register and warns.
  index = _mm512_maskz_permutexvar_epi8(~__mmask64{0}, order, index);
  const __mmask64 high = _mm512_movepi8_mask(index);
  __m512i plane[4];
#pragma GCC unroll 4
  for (int k = 0; k < 4; ++k) {
    const __m512i low = _mm512_permutex2var_epi8(t.p[k][0], index, t.p[k][1]);
    const __m512i upper = _mm512_permutex2var_epi8(t.p[k][2], index, t.p[k][3]);
    plane[k] = _mm512_mask_blend_epi8(high, low, upper);
  }
  const __m512i b01Low = _mm512_unpacklo_epi8(plane[0], plane[1]), b01High = _mm512_unpackhi_epi8(plane[0], plane[1]);
  const __m512i b23Low = _mm512_unpacklo_epi8(plane[2], plane[3]), b23High = _mm512_unpackhi_epi8(plane[2], plane[3]);
  out[0] = _mm512_unpacklo_epi16(b01Low, b23Low);
  out[1] = _mm512_unpackhi_epi16(b01Low, b23Low);
  out[2] = _mm512_unpacklo_epi16(b01High, b23High);
  out[3] = _mm512_unpackhi_epi16(b01High, b23High);
}

// Converts n < 64 pixels, reading and writing no further.
__attribute__((target("avx512f,avx512bw,avx512vbmi"))) inline void LookupPart(const VbmiPlanes& t, __m512i order,
                                                                               const std::uint8_t* s,
                                                                               std::uint32_t* d, int n) {
  __m512i out[4];
  Lookup64(t, order, _mm512_maskz_loadu_epi8(~std::uint64_t{0} >> (64 - n), s), out);
  for (int v = 0; v < 4 && 16 * v < n; ++v) {
    const int lanes = std::min(16, n - 16 * v);
    _mm512_mask_storeu_epi32(d + 16 * v, static_cast<__mmask16>((1u << lanes) - 1), out[v]);
  }
}

struct VbmiTables {
  VbmiPlanes planes;
  __m512i order;
  __attribute__((target("avx512f,avx512bw,avx512vbmi"), always_inline)) explicit VbmiTables(const std::uint8_t* bytes) {
    for (int k = 0; k < 4; ++k)
      for (int q = 0; q < 4; ++q) planes.p[k][q] = _mm512_load_si512(bytes + k * 256 + q * 64);
    order = _mm512_load_si512(kOrder.bytes);
  }
};

__attribute__((target("avx512f,avx512bw,avx512vbmi"))) void RowsVbmi(const std::uint32_t* table,
                                                                      const std::uint8_t* planes,
                                                                      const std::uint8_t* src, std::ptrdiff_t srcPitch,
                                                                      std::uint8_t* dst, std::ptrdiff_t dstPitch,
                                                                      int count, int rows) {
  if (count < 16) return RowsScalar(table, planes, src, srcPitch, dst, dstPitch, count, rows);
  const VbmiTables t(planes);
  const int whole = count & ~63;
  const int left = count - whole;
  __m512i out[4];
  for (int y = 0; y < rows; ++y) {
    RowsAhead(src, srcPitch, dst, dstPitch, count, y, rows);
    const std::uint8_t* s = src + y * srcPitch;
    std::uint32_t* d = RowAt(dst, dstPitch, y);
    for (int i = 0; i < whole; i += 64) {
      Lookup64(t.planes, t.order, _mm512_loadu_si512(s + i), out);
      for (int v = 0; v < 4; ++v) _mm512_storeu_si512(d + i + 16 * v, out[v]);
    }
    if (left) LookupPart(t.planes, t.order, s + whole, d + whole, left);
  }
}

// Four lines a round, then the lines left over from a masked load. (Masked stores next to the
// streamed lines made the streamed form slower than the cached one: the ends are scalar.)
struct StreamLookedUp {
  const VbmiTables& t;
  __attribute__((target("avx512f,avx512bw,avx512vbmi"))) void operator()(const std::uint8_t* s,
                                                                                       std::uint32_t* d,
                                                                                       int n) const {
    __m512i out[4];
    int line = 0;
    for (; line + 4 <= n; line += 4, s += 64, d += 64) {
      Lookup64(t.planes, t.order, _mm512_loadu_si512(s), out);
      for (int v = 0; v < 4; ++v) _mm512_stream_si512(reinterpret_cast<__m512i*>(d + 16 * v), out[v]);
    }
    if (const int rest = n - line; rest > 0) {
      Lookup64(t.planes, t.order, _mm512_maskz_loadu_epi8(~std::uint64_t{0} >> (64 - 16 * rest), s), out);
      for (int v = 0; v < rest; ++v) _mm512_stream_si512(reinterpret_cast<__m512i*>(d + 16 * v), out[v]);
    }
  }
};

__attribute__((target("avx512f,avx512bw,avx512vbmi"))) void RowsVbmiStreamed(const std::uint32_t* table,
                                                                              const std::uint8_t* planes,
                                                                              const std::uint8_t* src,
                                                                              std::ptrdiff_t srcPitch,
                                                                              std::uint8_t* dst,
                                                                              std::ptrdiff_t dstPitch, int count,
                                                                              int rows) {
  const VbmiTables t(planes);
  StreamRows(table, src, srcPitch, dst, dstPitch, count, rows, StreamLookedUp{t});
}

bool HasAvx2() { return __builtin_cpu_supports("avx2"); }
bool HasVbmi() {
  return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
         __builtin_cpu_supports("avx512vbmi");
}
#endif

const RowConverter::Variant kVariants[] = {
    {"scalar", RowsScalar, Always, false},
    {"portable_loads", RowsPortableLoads, Always, false},
#if ZUMBLY_X86_64
    {"scalar_stream", RowsScalarStreamed, Always, true},
    {"sse2_loads", RowsSse2Loads, Always, false},
    {"avx2", RowsAvx2, HasAvx2, false},
    {"avx2_stream", RowsAvx2Streamed, HasAvx2, true},
    {"avx2_loads", RowsAvx2Loads, HasAvx2, false},
    {"avx2_loads_stream", RowsAvx2LoadsStreamed, HasAvx2, true},
    {"avx512vbmi", RowsVbmi, HasVbmi, false},
    {"avx512vbmi_stream", RowsVbmiStreamed, HasVbmi, true},
#endif
};

}  // namespace

std::span<const RowConverter::Variant> RowConverter::Variants() { return kVariants; }

// Chosen from BM_ConvertPresented of zumbly_bench_blitters, medians of one run (a core pinned,
// 10 repetitions interleaved), read as ratios within it: cold for a target handed on, hot for
// one read back.
// AVX2 without AVX-512 (AMD EPYC): handed on, avx2_loads_stream 419 us cold, scalar_stream 405,
// avx2_stream 512; hot 238, 341, 461. The gather takes about two cycles a pixel there, so eight
// plain loads beat it. Read back: avx2_loads 218 us hot, scalar 271, avx2 353.
// SSE2 only: scalar_stream 405 us cold against scalar 590. On the AMD EPYC (Zen 5) below, in
// the step with the chosen loops, handed on: scalar_stream 101.6 and 102.2 us of conversion
// cold, sse2_loads 103.5 and 103.5, scalar 117.8 and 118.6; read back, sse2_loads 67.4 and
// 67.5 us hot against scalar 85.8 and 86.2. With eight pixels a round, sse2_loads 99.1, 99.3
// and 101.1 us cold against scalar_stream 101.8, 100.9 and 101.4: level there, so the streamed
// form stays for a target handed on, as the AVX2 figures above (a third quicker than the same
// loops through the cache) chose it.
// AVX-512BW (Intel Xeon, Ice Lake, with VBMI), in BM_FrameStepPresented/cold, each converter
// told what changed as the saver's blits tell it, medians of 9 in each of three runs: handed on,
// avx2_loads 326, 335, 327 us of conversion, scalar 350, 344, 341, avx512vbmi 359, 371, 379,
// avx512vbmi_stream 383, 384, 380 (whole steps 610, 619, 600 against 660, 664, 653). A
// streaming form is given whole lines, a quarter more pixels than the changed bands, and there
// the stores that fetch their lines first are no slower. Read back: avx512vbmi 188 us hot,
// avx2_loads 210, scalar 213.
// AVX-512BW on an AMD EPYC (Zen 5, with VBMI), the same measure, 15 interleaved repetitions:
// handed on, avx2_loads 101.8 us of conversion (step 208), avx512vbmi_stream 97.4 (207),
// avx2_loads_stream 98.5 (208), scalar_stream 99.4 (208), avx512vbmi 112.5 (220), scalar
// 112.2 (221): the cold target's memory sets the pace there, and the choice above is as quick
// as any.
// Portable: portable_loads, built for every processor, which stores four pixels at once where
// the scalar form stores each; forced on the AMD EPYC (Zen 5), 101.8, 102.1 and 102.6 us of
// conversion cold against the scalar form's 118.8, 118.1 and 118.8 (the x86-64 code is SSE2's,
// which every x86-64 processor has; elsewhere the compiler's vectors are the processor's own).
// With each entry loaded straight into a vector, 94.1, 94.1 and 95.2 us (step 182-184 against
// 189-192), and in BM_ConvertPresented 88 us hot against sse2_loads' 90.
RowConverter::Choice RowConverter::ChoiceFor(ProcessorClass c) {
  switch (c) {
    case ProcessorClass::Portable: return {{"portable_loads", nullptr}, {"portable_loads", nullptr}};
    case ProcessorClass::Sse2: return {{"scalar_stream", nullptr}, {"sse2_loads", nullptr}};
    case ProcessorClass::Avx2: return {{"avx2_loads_stream", nullptr}, {"avx2_loads", nullptr}};
    case ProcessorClass::Avx512bw: return {{"avx2_loads", nullptr}, {"avx512vbmi", "avx2_loads"}};
  }
  return {{"scalar", nullptr}, {"scalar", nullptr}};
}

const RowConverter::Variant* RowConverter::Named(const char* name) {
  if (!name) return nullptr;
  for (const Variant& v : kVariants)
    if (std::strcmp(v.name, name) == 0) return &v;
  return nullptr;
}

const RowConverter::Variant& RowConverter::FirstRunnable(std::span<const char* const> names) {
  for (const char* name : names)
    if (const Variant* v = Named(name); v && v->supported()) return *v;
  return kVariants[0];
}

const RowConverter::Variant& RowConverter::Best() {
  static const Variant& best = FirstRunnable(ChoiceFor(ThisProcessorClass()).handedOn);
  return best;
}

const RowConverter::Variant& RowConverter::BestCached() {
  static const Variant& best = FirstRunnable(ChoiceFor(ThisProcessorClass()).readBack);
  return best;
}

RowConverter::RowConverter(const PixelTable& table, const Variant& variant) : m_variant(&variant) { SetTable(table); }

void RowConverter::FenceStreams() {
#if defined(ZUMBLY_X86_64)
  _mm_sfence();
#endif
}

void RowConverter::SetTable(const PixelTable& table) {
  m_table = table;
  for (int k = 0; k < 4; ++k)
    for (int i = 0; i < 256; ++i) m_planes[k * 256 + i] = static_cast<std::uint8_t>(table[i] >> (8 * k));
}

void ConvertRowScaled(const std::uint8_t* src, std::uint32_t* dst, int count, const PixelTable& table, int scale) {
  if (scale == 1) {
    ConvertRow(src, dst, count, table);
    return;
  }
  for (int i = 0; i < count; ++i) {
    const std::uint32_t pixel = table[src[i]];
    std::fill_n(dst + static_cast<std::ptrdiff_t>(i) * scale, scale, pixel);
  }
}

namespace {

// The screen pixels of `area` that the target can show whole (it shows screen pixel (originX,
// originY) at its (0, 0), each as scale x scale pixels), and where to read them: a backed area
// from its bitmap, the rest from the screen's pixels. No parts when nothing shows.
struct Showable {
  int left = 0, top = 0, right = 0, bottom = 0;
  PaletteScreen::Part parts[5];
  int count = 0;
};
Showable ShowableParts(const PaletteScreen& screen, RECT area, int originX, int originY, int scale, int targetWidth,
                       int targetHeight) {
  Showable s;
  s.left = std::max({static_cast<int>(area.left), 0, originX});
  s.top = std::max({static_cast<int>(area.top), 0, originY});
  s.right = std::min({static_cast<int>(area.right), screen.Width(), originX + targetWidth / scale});
  s.bottom = std::min({static_cast<int>(area.bottom), screen.Height(), originY + targetHeight / scale});
  if (s.right <= s.left || s.bottom <= s.top) return s;
  s.count = screen.ShownParts(RECT{static_cast<std::int16_t>(s.left), static_cast<std::int16_t>(s.top),
                                   static_cast<std::int16_t>(s.right), static_cast<std::int16_t>(s.bottom)},
                              s.parts);
  return s;
}

// Converts each row with row(src, dst, count) at scale 1, with the table otherwise.
template <typename Row>
RECT ConvertAreaWith(const PaletteScreen& screen, RECT area, const PixelTable& table, Row row, int originX,
                     int originY, int scale, std::uint8_t* target, int pitchBytes, int targetWidth, int targetHeight) {
  if (scale < 1) return RECT{};
  const Showable shown = ShowableParts(screen, area, originX, originY, scale, targetWidth, targetHeight);
  if (shown.count == 0) return RECT{};
  const auto& parts = shown.parts;
  for (int p = 0; p < shown.count; ++p) {
    const RECT& r = parts[p].rect;
    const int count = r.right - r.left;
    const int rowBytes = count * scale * 4;
    for (int y = r.top; y < r.bottom; ++y) {
      std::uint8_t* first = target + static_cast<std::ptrdiff_t>((y - originY) * scale) * pitchBytes +
                            static_cast<std::ptrdiff_t>(r.left - originX) * scale * 4;
      auto* dst = reinterpret_cast<std::uint32_t*>(first);
      const std::uint8_t* src = parts[p].first + (y - r.top) * parts[p].pitch;
      if (scale == 1) {
        row(src, dst, count);
      } else {
        ConvertRowScaled(src, dst, count, table, scale);
      }
      for (int k = 1; k < scale; ++k) std::memcpy(first + static_cast<std::ptrdiff_t>(k) * pitchBytes, first, rowBytes);
    }
  }
  return RECT{static_cast<std::int16_t>((shown.left - originX) * scale),
              static_cast<std::int16_t>((shown.top - originY) * scale),
              static_cast<std::int16_t>((shown.right - originX) * scale),
              static_cast<std::int16_t>((shown.bottom - originY) * scale)};
}

}  // namespace

RECT ConvertArea(const PaletteScreen& screen, RECT area, const PixelTable& table, const PairTable* pairs,
                 int originX, int originY, int scale, std::uint8_t* target, int pitchBytes, int targetWidth,
                 int targetHeight) {
  const auto row = [&](const std::uint8_t* src, std::uint32_t* dst, int count) {
    if (pairs) {
      pairs->ConvertRow(src, dst, count);
    } else {
      ConvertRow(src, dst, count, table);
    }
  };
  return ConvertAreaWith(screen, area, table, row, originX, originY, scale, target, pitchBytes, targetWidth,
                         targetHeight);
}

RECT ConvertArea(const PaletteScreen& screen, RECT area, const RowConverter& converter, int originX, int originY,
                 int scale, std::uint8_t* target, int pitchBytes, int targetWidth, int targetHeight, bool fence) {
  if (scale == 1) {
    const Showable shown = ShowableParts(screen, area, originX, originY, 1, targetWidth, targetHeight);
    if (shown.count == 0) return RECT{};
    const auto& parts = shown.parts;
    for (int p = 0; p < shown.count; ++p) {
      const RECT& r = parts[p].rect;
      converter.ConvertRowsUnfenced(parts[p].first, parts[p].pitch,
                            target + static_cast<std::ptrdiff_t>(r.top - originY) * pitchBytes +
                                static_cast<std::ptrdiff_t>(r.left - originX) * 4,
                            pitchBytes, r.right - r.left, r.bottom - r.top);
    }
    if (fence && converter.Streams()) RowConverter::FenceStreams();
    return RECT{static_cast<std::int16_t>(shown.left - originX), static_cast<std::int16_t>(shown.top - originY),
                static_cast<std::int16_t>(shown.right - originX), static_cast<std::int16_t>(shown.bottom - originY)};
  }
  const auto row = [&](const std::uint8_t* src, std::uint32_t* dst, int count) { converter.ConvertRow(src, dst, count); };
  return ConvertAreaWith(screen, area, converter.Table(), row, originX, originY, scale, target, pitchBytes,
                         targetWidth, targetHeight);
}

RECT WidenToTargetLines(RECT area, const RECT& bounds, int originX, const std::uint8_t* target, int pitchBytes) {
  const auto base = reinterpret_cast<std::uintptr_t>(target);
  if (pitchBytes % 64 != 0 || base % 4 != 0) return area;
  // Target column t starts a line when (base / 4 + t) is a multiple of 16; screen column x
  // is target column x - originX.
  const int phase = static_cast<int>((base / 4 - static_cast<std::uintptr_t>(originX)) & 15);
  const auto down = [phase](int x) { return x - ((x + phase) & 15); };
  const int left = std::max<int>(down(area.left), bounds.left);
  const int right = std::min<int>(down(area.right + 15), bounds.right);
  if (right <= left) return area;
  return RECT{static_cast<std::int16_t>(left), area.top, static_cast<std::int16_t>(right), area.bottom};
}

