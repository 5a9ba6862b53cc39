#include "gfx/RepeatingRows.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

#include "gfx/PackedDib.h"

BOOL RepeatingRows::Make(const BITMAPINFOHEADER* pInfo, const BYTE* pBits, int period) {
  Clear();
  if (!pInfo || !pBits || pInfo->biBitCount != 8 || period <= 0) return FALSE;
  const std::int64_t width = static_cast<std::int16_t>(pInfo->biWidth & 0xFFFF);
  const std::int64_t height = std::llabs(static_cast<long long>(pInfo->biHeight));
  // Rows as the copies lay them out, bottom-up unless the height is negative.
  const std::int64_t rowBytes = DibRowBytes(pInfo);
  if (width <= 0 || height <= period || rowBytes <= 0) return FALSE;
  const auto row = [&](std::int64_t y) { return DibRowFromTop(pInfo, pBits, y); };
  // Only the columns a copy can read are compared; the padding at a row's end is never read.
  for (std::int64_t y = period; y < height; ++y)
    if (std::memcmp(row(y), row(y - period), static_cast<std::size_t>(width)) != 0) return FALSE;
  // Laid from one tile across as well: every kept row repeats every `period` columns.
  bool across = width > period + kColumnMargin;
  for (std::int64_t y = 0; across && y < period; ++y)
    across = std::memcmp(row(y) + period, row(y), static_cast<std::size_t>(width - period)) == 0;
  const std::int64_t keptWidth = across ? period + kColumnMargin : width;
  const std::int64_t keptBytes = across ? keptWidth : rowBytes;
  try {
    m_rows.resize(static_cast<std::size_t>(period) * static_cast<std::size_t>(keptBytes));
  } catch (const std::bad_alloc&) {
    return FALSE;
  }
  for (int y = 0; y < period; ++y)
    std::memcpy(m_rows.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(keptBytes), row(y),
                static_cast<std::size_t>(keptBytes));
  m_pInfo = pInfo;
  m_pBits = pBits;
  m_biWidth = pInfo->biWidth;
  m_biHeight = pInfo->biHeight;
  m_period = period;
  m_repeatsAcross = across;
  m_keptWidth = keptWidth;
  m_rowBytes = static_cast<std::ptrdiff_t>(keptBytes);
  return TRUE;
}

std::size_t RepeatingRows::MostBlocks(int width, int height, int period) {
  if (width <= 0 || height <= 0 || period <= 0) return 0;
  const std::size_t rowRuns = static_cast<std::size_t>((height + period - 2) / period + 1);
  // The first run holds at least the margin and one column; each later one starts at the phase
  // the kept width leaves and so runs the same length.
  const int pastFirstRun = std::max(0, width - (kColumnMargin + 1));
  const int laterRun = period + kColumnMargin - kColumnMargin % period;
  const std::size_t columnRuns = static_cast<std::size_t>(1 + (pastFirstRun + laterRun - 1) / laterRun);
  return rowRuns * columnRuns;
}

void RepeatingRows::Clear() {
  m_pInfo = nullptr;
  m_pBits = nullptr;
  m_period = 0;
  m_repeatsAcross = false;
  m_keptWidth = 0;
  m_rows = std::vector<BYTE>();
}

bool RepeatingRows::Describes(const BITMAPINFOHEADER* pInfo, const BYTE* pBits) const {
  return m_pInfo != nullptr && pInfo == m_pInfo && pBits == m_pBits && pInfo->biWidth == m_biWidth &&
         pInfo->biHeight == m_biHeight && pInfo->biBitCount == 8;
}
