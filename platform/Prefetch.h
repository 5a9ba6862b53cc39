// Asking for memory lines a few rows before they are used. The frame's rectangles
// are narrow and their rows lie a whole pitch apart, so the hardware prefetcher
// sees no stream to follow: without these hints each row's cache misses would be
// waited for one row after another.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace prefetch {

inline constexpr std::size_t kLine = 64;

// How many rows ahead the row loops ask for: far enough to cover a miss to memory
// while a short row is being worked on, near enough that the lines are still there.
inline constexpr int kRowsAhead = 8;

// The line holding p. An asm statement, because the compiler deletes loops that
// hold nothing but its prefetch built-in.
inline void Line(const void* p) {
#if defined(__x86_64__) || defined(__i386__)
  asm volatile("prefetcht0 %0" : : "m"(*static_cast<const char*>(p)));
#else
  __builtin_prefetch(p, 0, 3);
#endif
}

// Every line of [p, p + bytes).
inline void Span(const void* p, std::size_t bytes) {
  if (bytes == 0) return;
  // Walked as addresses: the first line may start before p, outside the object.
  const auto start = reinterpret_cast<std::uintptr_t>(p) & ~std::uintptr_t{kLine - 1};
  const auto end = reinterpret_cast<std::uintptr_t>(p) + bytes;
  for (std::uintptr_t at = start; at < end; at += kLine) Line(reinterpret_cast<const void*>(at));
}

// Called before row y of a loop over `rows` rows that lie `step` bytes apart, each
// `bytes` long from `first`: asks for the row kRowsAhead further on, and at the
// first row for every row up to it.
inline void RowsAhead(const void* first, std::ptrdiff_t step, std::size_t bytes, int y, int rows) {
  const auto* base = static_cast<const char*>(first);
  const int last = std::min(rows - 1, y + kRowsAhead);
  for (int r = y == 0 ? 1 : last; r <= last; ++r) Span(base + r * step, bytes);
}

// Rows of at most this many bytes touch at most three lines: the first, the last and the one
// holding the row's middle byte. Three hints a row, with no walk over its lines, cost far less
// when the rows are already cached: walking them doubled the time of a hot glimmet erase.
inline constexpr std::size_t kNarrowRow = 128;

inline void NarrowRow(const void* p, std::size_t bytes) {
  const auto* row = static_cast<const char*>(p);
  Line(row);
  Line(row + bytes / 2);
  Line(row + bytes - 1);
}

// Runs row(y) for every y in [0, rows), having called ask(r) for the rows up to kRowsAhead
// before the first and then for row y + kRowsAhead before row y; split so that the row loop
// itself tests nothing but its end.
template <class Ask, class Row>
inline void EachRowAsking(int rows, Ask ask, Row row) {
  const int ahead = std::min(rows - 1, kRowsAhead);
  for (int r = 1; r <= ahead; ++r) ask(r);
  int y = 0;
  for (; y + kRowsAhead < rows; ++y) {
    ask(y + kRowsAhead);
    row(y);
  }
  for (; y < rows; ++y) row(y);
}

// How many items ahead EachItemAsking asks, in its two stages.
inline constexpr int kFarItems = 4;
inline constexpr int kNearItems = 2;

// Runs item(i) for every i in [0, n), having called far(i) kFarItems items before it and
// near(i) kNearItems items before it (the first items, with none before them, have both
// called before the first runs). For a list of small objects reached through pointers, where
// near asks for what only the object far asked for can say the address of: each item then
// finds both stages cached instead of waiting on one miss after another.
template <class Far, class Near, class Item>
inline void EachItemAsking(int n, Far far, Near near, Item item) {
  for (int i = 0; i < std::min(n, kFarItems); ++i) far(i);
  for (int i = 0; i < std::min(n, kNearItems); ++i) near(i);
  for (int i = 0; i < n; ++i) {
    if (i + kFarItems < n) far(i + kFarItems);
    if (i + kNearItems < n) near(i + kNearItems);
    item(i);
  }
}

}  // namespace prefetch
