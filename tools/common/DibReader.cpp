/*
 * Turns the bytes of an uncompressed 1, 4 or 8-bit DIB into a checked view, and the view into
 * RGBA. Both public parsers go through Parse, which compares the sizes with the input before it
 * hands out spans. Index and Masked therefore check no bounds and need x and y inside the picture.
 * The view owns only its colour table, so the caller's bytes must outlive it.
 */
#include "tools/common/DibReader.h"

#include <cstring>

namespace {

std::optional<DibView> Parse(std::span<const std::uint8_t> bytes, bool withMask) {
  DibView v;
  if (bytes.size() < sizeof(BITMAPINFOHEADER)) return std::nullopt;
  std::memcpy(&v.header, bytes.data(), sizeof v.header);
  const auto& h = v.header;
  if (h.biSize != 40 || h.biWidth <= 0 || h.biHeight <= 0 || h.biPlanes != 1 || h.biCompression != BI_RGB) return std::nullopt;
  if (h.biBitCount != 1 && h.biBitCount != 4 && h.biBitCount != 8) return std::nullopt;
  // A zero biClrUsed means a full table: 4 bits give 16 colours, so the rows start at 40 + 4 * 16
  // = 104.
  const std::size_t count = h.biClrUsed ? h.biClrUsed : (std::size_t{1} << h.biBitCount);
  if (count > 256) return std::nullopt;
  v.width = h.biWidth;
  // An icon's stored height counts colour and mask rows together: 64 means a picture 32 high.
  v.height = withMask ? h.biHeight / 2 : h.biHeight;
  const std::size_t colourBytes = static_cast<std::size_t>(v.RowBytes(h.biBitCount)) * v.height;
  const std::size_t maskBytes = withMask ? static_cast<std::size_t>(v.RowBytes(1)) * v.height : 0;
  const std::size_t start = 40 + 4 * count;
  if (bytes.size() < start + colourBytes + maskBytes) return std::nullopt;
  v.colours.resize(count);
  std::memcpy(v.colours.data(), bytes.data() + 40, 4 * count);
  v.pixels = bytes.subspan(start, colourBytes);
  if (withMask) v.mask = bytes.subspan(start + colourBytes, maskBytes);
  return v;
}

}  // namespace

int DibView::Index(int x, int y) const {
  const int bits = header.biBitCount;
  // Rows run bottom-up. In a 32 x 32 4-bit image, (5, 0) reads byte 31 * 16 + 2 = 498, and the odd
  // x takes the low nibble.
  const std::uint8_t b = pixels[static_cast<std::size_t>((height - 1 - y) * RowBytes(bits) + x * bits / 8)];
  if (bits == 8) return b;
  if (bits == 4) return x % 2 ? b & 15 : b >> 4;
  return (b >> (7 - x % 8)) & 1;
}

bool DibView::Masked(int x, int y) const {
  if (mask.empty()) return false;
  const std::uint8_t b = mask[static_cast<std::size_t>((height - 1 - y) * RowBytes(1) + x / 8)];
  return (b >> (7 - x % 8)) & 1;
}

std::optional<DibView> ParsePackedDib(std::span<const std::uint8_t> bytes) { return Parse(bytes, false); }

std::optional<DibView> ParseIconImage(std::span<const std::uint8_t> bytes, bool cursor) {
  if (cursor) {
    if (bytes.size() < 4) return std::nullopt;
    bytes = bytes.subspan(4);
  }
  return Parse(bytes, true);
}

RgbaImage ToRgba(const DibView& dib, bool maskTransparent) {
  RgbaImage out(dib.width, dib.height);
  for (int y = 0; y < dib.height; ++y) {
    for (int x = 0; x < dib.width; ++x) {
      const int i = dib.Index(x, y);
      std::uint8_t* p = out.At(x, y);
      // An index past a table shortened by biClrUsed leaves the pixel at the black it was filled
      // with.
      if (i < static_cast<int>(dib.colours.size())) {
        p[0] = dib.colours[static_cast<std::size_t>(i)].rgbRed;
        p[1] = dib.colours[static_cast<std::size_t>(i)].rgbGreen;
        p[2] = dib.colours[static_cast<std::size_t>(i)].rgbBlue;
      }
      p[3] = maskTransparent && dib.Masked(x, y) ? 0 : 255;
    }
  }
  return out;
}
