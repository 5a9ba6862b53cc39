// Copies of the short rows that a frame is made of, without a library call:
// a frame step copies thousands of rows a hundred bytes or so wide, and the
// call and its size dispatch cost as much as the copy itself. The rows of one
// rectangle all have the same width, so the branches below are taken the same
// way row after row.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace rowcopy {

// From here on the library's copy, tuned for long runs, is as fast.
inline constexpr std::size_t kLongRow = 256;

// Copies n bytes; the two ranges must not overlap. Moves of 16 bytes from the start, the last
// one ending on the last byte (it may overlap the one before it: the same bytes again);
// shorter rows by two moves of the widest power of two that fits.
inline void Copy(std::uint8_t* d, const std::uint8_t* s, std::size_t n) {
  if (n >= kLongRow) {
    std::memcpy(d, s, n);
  } else if (n >= 16) {
    for (std::size_t i = 0; i + 16 < n; i += 16) std::memcpy(d + i, s + i, 16);
    std::memcpy(d + n - 16, s + n - 16, 16);
  } else if (n >= 8) {
    std::memcpy(d, s, 8);
    std::memcpy(d + n - 8, s + n - 8, 8);
  } else if (n >= 4) {
    std::memcpy(d, s, 4);
    std::memcpy(d + n - 4, s + n - 4, 4);
  } else if (n >= 2) {
    std::memcpy(d, s, 2);
    std::memcpy(d + n - 2, s + n - 2, 2);
  } else if (n == 1) {
    d[0] = s[0];
  }
}

}  // namespace rowcopy
