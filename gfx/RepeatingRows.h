// An 8-bit picture whose rows repeat every `period` rows (picture row y, counted from the top,
// equals row y - period), with its first `period` rows kept apart. A copy out of the picture
// can read those instead and so touches a fraction of the picture's memory: the night-sky
// snapshot, laid from a tile every 200 rows, is read this way by every erase of every frame.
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
  // Keeps the first `period` rows when the picture is an 8-bit one taller than `period` rows
  // whose rows repeat so; FALSE, holding nothing, otherwise or without room for them.
  BOOL Make(const BITMAPINFOHEADER* pInfo, const BYTE* pBits, int period);
  void Clear();
  bool Empty() const { return m_pInfo == nullptr; }
  // Whether it was made from this picture: the same block and the same size fields.
  bool Describes(const BITMAPINFOHEADER* pInfo, const BYTE* pBits) const;

  const BITMAPINFOHEADER* Header() const { return m_pInfo; }
  const BYTE* Bits() const { return m_pBits; }
  int Period() const { return m_period; }
  // Picture row y (0 = top) as kept; kept rows are RowBytes() apart, top first.
  const BYTE* Row(std::int64_t y) const {
    return m_rows.data() + static_cast<std::size_t>(y % m_period) * static_cast<std::size_t>(m_rowBytes);
  }
  std::ptrdiff_t RowBytes() const { return m_rowBytes; }

 private:
  const BITMAPINFOHEADER* m_pInfo = nullptr;
  const BYTE* m_pBits = nullptr;
  std::int32_t m_biWidth = 0;
  std::int32_t m_biHeight = 0;
  int m_period = 0;
  std::ptrdiff_t m_rowBytes = 0;
  std::vector<BYTE> m_rows;
};
