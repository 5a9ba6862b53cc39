// Turning 8-bit screen pixels into the 32-bit pixels of a desktop window,
// through the hardware palette.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

#include "platform/ProcessorClass.h"
#include "platform/WinTypes.h"

class PaletteScreen;

// Where red, green and blue sit in a 32-bit pixel (0x00RRGGBB by default).
struct PixelLayout {
  int redShift = 16;
  int greenShift = 8;
  int blueShift = 0;
};

using Palette256 = std::array<PALETTEENTRY, 256>;
using PixelTable = std::array<std::uint32_t, 256>;

PixelTable MakePixelTable(const Palette256& palette, PixelLayout layout);

// The obvious per-pixel form: each pixel's palette entry composed on the spot.
// Kept as the yardstick of the faster forms.
void ConvertRowPlain(const std::uint8_t* src, std::uint32_t* dst, int count, const Palette256& palette,
                     PixelLayout layout);

// One lookup per pixel in a prepared table, four pixels per round.
void ConvertRow(const std::uint8_t* src, std::uint32_t* dst, int count, const PixelTable& table);

// Two pixels per lookup: 65536 entries of two converted pixels (512 KB).
class PairTable {
 public:
  explicit PairTable(const PixelTable& table);
  void ConvertRow(const std::uint8_t* src, std::uint32_t* dst, int count) const;

 private:
  std::unique_ptr<std::uint64_t[]> m_pairs;
  PixelTable m_single;
};

// One lookup per pixel in the form chosen for the processor's class: the table is also kept
// as four 256-byte planes (byte k of every entry), so that byte permutes look up 64 pixels at
// once where the processor has them. Writes the same pixels as ConvertRowPlain.
class RowConverter {
 public:
  struct Variant {
    const char* name;
    // Converts `rows` rows of `count` pixels; the pitches are in bytes. planes: byte k of
    // entry i at planes[k * 256 + i], 64-byte aligned.
    void (*rows)(const std::uint32_t* table, const std::uint8_t* planes, const std::uint8_t* src,
                 std::ptrdiff_t srcPitch, std::uint8_t* dst, std::ptrdiff_t dstPitch, int count, int rows);
    bool (*supported)();
    // Writes whole lines of the target past the caches (non-temporal stores).
    bool streams;
  };
  // Every form built in, the scalar one first; those the processor lacks are in the list too.
  static std::span<const Variant> Variants();
  // The variants chosen for one processor class, by name, in order of preference: the first
  // that the processor runs is taken (a class names a fallback where its members differ).
  struct Choice {
    // For a target that is handed on and never read back (a window's pixels).
    std::array<const char*, 2> handedOn;
    // For a target read again at once, whose pixels should stay in the cache.
    std::array<const char*, 2> readBack;
  };
  static Choice ChoiceFor(ProcessorClass c);
  // The built-in variant of that name, or null.
  static const Variant* Named(const char* name);
  // The first of `names` that is built in and that this processor runs; the scalar form otherwise.
  static const Variant& FirstRunnable(std::span<const char* const> names);
  // This processor's class's choice for a target handed on.
  static const Variant& Best();
  // This processor's class's choice for a target read back.
  static const Variant& BestCached();

  explicit RowConverter(const PixelTable& table = PixelTable{}, const Variant& variant = Best());
  void SetTable(const PixelTable& table);
  const PixelTable& Table() const { return m_table; }
  const char* Name() const { return m_variant->name; }
  bool Streams() const { return m_variant->streams; }
  void ConvertRow(const std::uint8_t* src, std::uint32_t* dst, int count) const {
    m_variant->rows(m_table.data(), m_planes, src, 0, reinterpret_cast<std::uint8_t*>(dst), 0, count, 1);
    if (Streams()) FenceStreams();
  }
  void ConvertRows(const std::uint8_t* src, std::ptrdiff_t srcPitch, std::uint8_t* dst, std::ptrdiff_t dstPitch,
                   int count, int rows) const {
    ConvertRowsUnfenced(src, srcPitch, dst, dstPitch, count, rows);
    if (Streams()) FenceStreams();
  }
  // The same, leaving a streaming variant's stores unordered: the caller runs FenceStreams
  // once after a batch of them, before anyone else reads the target. A fence waits for every
  // streamed line to leave, so one per area of a frame measured as much as a tenth of the
  // conversion.
  void ConvertRowsUnfenced(const std::uint8_t* src, std::ptrdiff_t srcPitch, std::uint8_t* dst,
                           std::ptrdiff_t dstPitch, int count, int rows) const {
    m_variant->rows(m_table.data(), m_planes, src, srcPitch, dst, dstPitch, count, rows);
  }
  static void FenceStreams();

 private:
  alignas(64) PixelTable m_table{};
  alignas(64) std::uint8_t m_planes[4 * 256]{};
  const Variant* m_variant;
};

// Each source pixel written `scale` times side by side (nearest-neighbour).
void ConvertRowScaled(const std::uint8_t* src, std::uint32_t* dst, int count, const PixelTable& table, int scale);

// Converts the screen rectangle `area` (clipped to the screen) into a 32-bit
// target whose pixel (0, 0) shows screen pixel (originX, originY), each
// screen pixel shown as scale x scale target pixels. The target has
// targetWidth x targetHeight pixels and pitchBytes per row; what falls
// outside it is left out. Returns the target rectangle written (empty when
// nothing was). At scale 1 the pair table, when given, does the work.
RECT ConvertArea(const PaletteScreen& screen, RECT area, const PixelTable& table, const PairTable* pairs,
                 int originX, int originY, int scale, std::uint8_t* target, int pitchBytes, int targetWidth,
                 int targetHeight);
// The same with the converter's rows at scale 1. fence false: the caller fences a streaming
// converter's stores (RowConverter::FenceStreams) once it has converted all its areas.
RECT ConvertArea(const PaletteScreen& screen, RECT area, const RowConverter& converter, int originX, int originY,
                 int scale, std::uint8_t* target, int pitchBytes, int targetWidth, int targetHeight,
                 bool fence = true);

// The screen area `area` widened, within `bounds`, so that each of its rows covers whole
// 64-byte lines of a 32-bit target shown at scale 1 whose pixel (0, 0) shows screen pixel
// (originX, originY): a streaming converter then writes every line whole, without reading
// any, and has no ends to do one pixel at a time. Converting the wider area changes nothing
// that shows, as long as every changed screen pixel is converted in its turn: the extra
// pixels get the values they already have. Left as it is when the target's rows do not all
// meet the lines alike (a pitch that is no multiple of 64) or its pixels are not 4-byte aligned.
RECT WidenToTargetLines(RECT area, const RECT& bounds, int originX, const std::uint8_t* target, int pitchBytes);

