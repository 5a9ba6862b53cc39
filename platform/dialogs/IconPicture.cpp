/*
 * Decodes a 4-bit icon image and paints its opaque pixels on a palette canvas. The header is
 * checked first, then the offsets of the colour and mask rows are computed and compared with the
 * size of the data, and after that the table and pixels are read. Each of the 16 table colours is
 * matched to a static colour once, so painting a pixel is a plain lookup.
 */
#include "platform/dialogs/IconPicture.h"

#include <array>
#include <limits>

#include "platform/Canvas.h"
#include "platform/Gdi.h"
#include "platform/Resources.h"

namespace {

// Builds the little-endian value byte by byte, so neither alignment nor the host's byte order
// matters. The caller must make sure that four bytes exist at this offset.
std::uint32_t Read32(std::span<const std::uint8_t> b, std::size_t at) {
  return static_cast<std::uint32_t>(b[at]) | static_cast<std::uint32_t>(b[at + 1]) << 8 |
         static_cast<std::uint32_t>(b[at + 2]) << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
}
std::uint16_t Read16(std::span<const std::uint8_t> b, std::size_t at) {
  return static_cast<std::uint16_t>(b[at] | b[at + 1] << 8);
}

// Palette index of the static colour nearest to (r, g, b).
std::uint8_t NearestStatic(int r, int g, int b) {
  int best = 0;
  int bestDistance = std::numeric_limits<int>::max();
  for (int i = 0; i < 20; ++i) {
    const PALETTEENTRY& e = kStaticColors[i];
    const int dr = e.peRed - r, dg = e.peGreen - g, db = e.peBlue - b;
    const int d = dr * dr + dg * dg + db * db;
    // The strict comparison keeps the earlier colour on a tie.
    if (d < bestDistance) {
      bestDistance = d;
      best = i;
    }
  }
  // The static colours sit at both ends of the palette: 0 to 9 keep their index, while 10 becomes
  // 246 and 19 becomes 255.
  return static_cast<std::uint8_t>(best < 10 ? best : 236 + best);
}

}  // namespace

bool DrawIconImage(Canvas8& canvas, int x, int y, std::span<const std::uint8_t> image) {
  if (image.size() < 40) return false;
  const std::uint32_t headerSize = Read32(image, 0);
  const auto width = static_cast<std::int32_t>(Read32(image, 4));
  // An icon's header counts the colour rows and the mask rows together, so the value must be even
  // and is halved below.
  const auto doubleHeight = static_cast<std::int32_t>(Read32(image, 8));
  const std::uint16_t bits = Read16(image, 14);
  if (headerSize < 40 || bits != 4 || width <= 0 || width > 256 || doubleHeight <= 0 || doubleHeight % 2 ||
      doubleHeight / 2 > 256) {
    return false;
  }
  const int height = doubleHeight / 2;
  const std::size_t tableAt = headerSize;
  // Rows are padded to four bytes: a width of 17 takes 68 bits, so 12 bytes of colour, and 4 bytes
  // of mask.
  const std::size_t colorRow = static_cast<std::size_t>((width * 4 + 31) / 32 * 4);
  const std::size_t maskRow = static_cast<std::size_t>((width + 31) / 32 * 4);
  const std::size_t colorsAt = tableAt + 16 * 4;
  const std::size_t maskAt = colorsAt + colorRow * static_cast<std::size_t>(height);
  // This has to precede the reads below, which index the table and rows without further checks.
  if (image.size() < maskAt + maskRow * static_cast<std::size_t>(height)) return false;

  std::array<std::uint8_t, 16> map{};
  for (std::size_t i = 0; i < 16; ++i) {
    const std::size_t e = tableAt + 4 * i;
    // Table entries are stored blue, green, red, so the indices run backwards.
    map[i] = NearestStatic(image[e + 2], image[e + 1], image[e]);
  }
  for (int row = 0; row < height; ++row) {
    // For a height of 32, canvas row 0 comes from stored row 31.
    const std::size_t from = static_cast<std::size_t>(height - 1 - row);  // bottom-up
    const std::uint8_t* colors = &image[colorsAt + from * colorRow];
    const std::uint8_t* mask = &image[maskAt + from * maskRow];
    for (int col = 0; col < width; ++col) {
      if (mask[col / 8] & (0x80 >> (col % 8))) continue;  // transparent
      const std::uint8_t pair = colors[col / 2];
      // The left pixel of each pair is in the high four bits, so even columns shift and odd ones
      // mask.
      canvas.SetPixel(x + col, y + row, map[col % 2 ? pair & 0x0F : pair >> 4]);
    }
  }
  return true;
}

bool DrawIconResource(Canvas8& canvas, int x, int y, int id) {
  HRSRC found = FindResource(nullptr, id, RT_ICON);
  if (!found) return false;
  // A resource that is found but can't be decoded as an icon also gives false.
  return DrawIconImage(canvas, x, y, ResourceBytes(found));
}
