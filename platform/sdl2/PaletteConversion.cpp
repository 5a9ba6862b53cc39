#include "platform/sdl2/PaletteConversion.h"

#include <algorithm>
#include <cstring>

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

void ConvertRowPlain(const std::uint8_t* src, std::uint32_t* dst, int count, const Palette256& palette,
                     PixelLayout layout) {
  for (int i = 0; i < count; ++i) dst[i] = Compose(palette[src[i]], layout);
}

void ConvertRow(const std::uint8_t* src, std::uint32_t* dst, int count, const PixelTable& table) {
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

RECT ConvertArea(const PaletteScreen& screen, RECT area, const PixelTable& table, const PairTable* pairs,
                 int originX, int originY, int scale, std::uint8_t* target, int pitchBytes, int targetWidth,
                 int targetHeight) {
  if (scale < 1) return RECT{};
  // Screen pixels the target can show: whole pixels only.
  const int left = std::max({static_cast<int>(area.left), 0, originX});
  const int top = std::max({static_cast<int>(area.top), 0, originY});
  const int right = std::min({static_cast<int>(area.right), screen.Width(), originX + targetWidth / scale});
  const int bottom = std::min({static_cast<int>(area.bottom), screen.Height(), originY + targetHeight / scale});
  if (right <= left || bottom <= top) return RECT{};

  const int count = right - left;
  const int rowBytes = count * scale * 4;
  for (int y = top; y < bottom; ++y) {
    std::uint8_t* first = target + static_cast<std::ptrdiff_t>((y - originY) * scale) * pitchBytes +
                          static_cast<std::ptrdiff_t>(left - originX) * scale * 4;
    auto* row = reinterpret_cast<std::uint32_t*>(first);
    if (pairs && scale == 1) {
      pairs->ConvertRow(screen.Row(y) + left, row, count);
    } else {
      ConvertRowScaled(screen.Row(y) + left, row, count, table, scale);
    }
    for (int k = 1; k < scale; ++k) std::memcpy(first + static_cast<std::ptrdiff_t>(k) * pitchBytes, first, rowBytes);
  }
  return RECT{static_cast<std::int16_t>((left - originX) * scale), static_cast<std::int16_t>((top - originY) * scale),
              static_cast<std::int16_t>((right - originX) * scale),
              static_cast<std::int16_t>((bottom - originY) * scale)};
}
