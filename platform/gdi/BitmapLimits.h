// Size limits and row arithmetic shared by the two kinds of 8-bit bitmap.
#pragma once

#include <cstdint>

namespace gdi {

// Larger than any screen, small enough that every byte offset fits comfortably in 32 bits.
inline constexpr long long kMaxBitmapSide = 16384;
inline constexpr long long kMaxBitmapBytes = 256ll * 1024 * 1024;

// Bytes per 8-bit row padded to 4 bytes, as DIB rows are.
constexpr long long DibRowBytes8(long long width) { return (width + 3) & ~3ll; }

inline bool SaneBitmapSize(long long width, long long height, long long rowBytes) {
  return width > 0 && height > 0 && width <= kMaxBitmapSide && height <= kMaxBitmapSide &&
         rowBytes * height <= kMaxBitmapBytes;
}

}  // namespace gdi
