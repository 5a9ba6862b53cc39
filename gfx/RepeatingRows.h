// An 8-bit picture whose rows repeat every `period` rows (picture row y, counted from the top,
// equals row y - period), with its first `period` rows kept apart. A copy out of the picture
// can read those instead and so touches a fraction of the picture's memory: the night-sky
// snapshot, laid from a tile every 200 rows, is read this way by every erase of every frame.
// Where each of those rows also repeats every `period` columns, as a picture laid from one tile
// across and down does, only its first columns are kept: one period and a margin, so that a
// copy no wider than the margin reads one run of each row. The sky's kept rows then take 65 KB
// where whole rows of a 1024-pixel screen take 200: few enough to stay cached through a frame's
// erases.
//
// Like an opaque-span index, it describes the pixels it was made from at that moment; whoever
// owns them drops or remakes it when they change (CDibImage does so for every change it makes).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/WinTypes.h"

class RepeatingRows {
 public:
  // Columns kept past a period when the rows repeat across as well.
  static constexpr int kColumnMargin = 128;

  // Keeps the first `period` rows when the picture is an 8-bit one taller than `period` rows
  // whose rows repeat so (only their first columns when they repeat across too, and the picture
  // is wider than the period and margin); FALSE, holding nothing, otherwise or without room.
  BOOL Make(const BITMAPINFOHEADER* pInfo, const BYTE* pBits, int period);
  // The most blocks a copy of width x height pixels out of rows kept with this period is cut
  // into, so that they wrap round neither the period of rows nor a kept run of columns (what an
  // erase planned from them appends): for reserving room before any are made.
  static std::size_t MostBlocks(int width, int height, int period);
  void Clear();
  bool Empty() const { return m_pInfo == nullptr; }
  // Whether it was made from this picture: the same block and the same size fields.
  bool Describes(const BITMAPINFOHEADER* pInfo, const BYTE* pBits) const;

  const BITMAPINFOHEADER* Header() const { return m_pInfo; }
  const BYTE* Bits() const { return m_pBits; }
  int Period() const { return m_period; }
  // Whether only a row's first columns are kept, its columns repeating every Period().
  bool RepeatsAcross() const { return m_repeatsAcross; }
  // Picture pixel (x, y) (y = 0 at the top) as kept, for x and y inside the picture; kept rows
  // are RowBytes() apart, top first.
  const BYTE* At(std::int64_t x, std::int64_t y) const {
    return m_rows.data() + static_cast<std::size_t>(y % m_period) * static_cast<std::size_t>(m_rowBytes) +
           static_cast<std::size_t>(KeptColumn(x));
  }
  // How many of the picture's columns from column x on are kept in one run from At(x, y).
  std::int64_t RunFrom(std::int64_t x) const { return m_keptWidth - KeptColumn(x); }
  std::ptrdiff_t RowBytes() const { return m_rowBytes; }

 private:
  const BITMAPINFOHEADER* m_pInfo = nullptr;
  const BYTE* m_pBits = nullptr;
  std::int32_t m_biWidth = 0;
  std::int32_t m_biHeight = 0;
  std::int64_t KeptColumn(std::int64_t x) const { return m_repeatsAcross ? x % m_period : x; }

  int m_period = 0;
  bool m_repeatsAcross = false;
  std::int64_t m_keptWidth = 0;  // columns kept of each row
  std::ptrdiff_t m_rowBytes = 0;
  std::vector<BYTE> m_rows;
};
