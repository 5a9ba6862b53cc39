// Builders of small bitmap streams and in-memory 8-bit images for the graphics tests.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

#include "gfx/PackedDib.h"
#include "platform/WinTypes.h"

using Bytes = std::vector<std::uint8_t>;

inline void Put16(Bytes& b, std::size_t at, std::uint16_t v) {
  b[at] = static_cast<std::uint8_t>(v);
  b[at + 1] = static_cast<std::uint8_t>(v >> 8);
}
inline void Put32(Bytes& b, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

// A 40-byte info header.
inline Bytes InfoHeader(std::int32_t width, std::int32_t height, std::uint16_t bits, std::uint32_t compression = 0,
                        std::uint32_t sizeImage = 0, std::uint32_t clrUsed = 0) {
  Bytes b(40, 0);
  Put32(b, 0, 40);
  Put32(b, 4, static_cast<std::uint32_t>(width));
  Put32(b, 8, static_cast<std::uint32_t>(height));
  Put16(b, 12, 1);
  Put16(b, 14, bits);
  Put32(b, 16, compression);
  Put32(b, 20, sizeImage);
  Put32(b, 32, clrUsed);
  return b;
}

// A 14-byte file header with the given bfOffBits.
inline Bytes FileHeader(std::uint32_t offBits, std::uint32_t fileSize = 0) {
  Bytes b(14, 0);
  b[0] = 'B';
  b[1] = 'M';
  Put32(b, 2, fileSize);
  Put32(b, 10, offBits);
  return b;
}

// Colour table where entry i = (blue i, green 2i, red 3i).
inline Bytes ColorTable(std::size_t count) {
  Bytes b;
  for (std::size_t i = 0; i < count; ++i) {
    b.push_back(static_cast<std::uint8_t>(i));
    b.push_back(static_cast<std::uint8_t>(2 * i));
    b.push_back(static_cast<std::uint8_t>(3 * i));
    b.push_back(0);
  }
  return b;
}

inline Bytes Concat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

inline BITMAPINFOHEADER* LoadFromBytes(const Bytes& bytes) {
  MemoryStream stream(bytes);
  return LoadPackedDib(stream);
}

// An owned 8-bit image: header plus pixel rows, stored top-down or bottom-up.
struct Image8 {
  BITMAPINFOHEADER header{};
  std::vector<std::uint8_t> bits;

  Image8(int width, int height, bool topDown) {
    header.biSize = 40;
    header.biWidth = width;
    header.biHeight = topDown ? -height : height;
    header.biPlanes = 1;
    header.biBitCount = 8;
    bits.assign(static_cast<std::size_t>(RowBytes()) * height, 0);
  }
  int Width() const { return header.biWidth; }
  int Height() const { return header.biHeight < 0 ? -header.biHeight : header.biHeight; }
  int RowBytes() const { return (Width() + 3) & ~3; }
  bool TopDown() const { return header.biHeight < 0; }
  // Pixel (x, y) with y = 0 the top row, whatever the row order.
  std::uint8_t& At(int x, int y) {
    const int row = TopDown() ? y : Height() - 1 - y;
    return bits[static_cast<std::size_t>(row) * RowBytes() + x];
  }
  std::uint8_t At(int x, int y) const { return const_cast<Image8*>(this)->At(x, y); }
};
