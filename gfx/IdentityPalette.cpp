/*
 * Builds a 256-colour logical palette whose two ends copy the system palette and whose middle is
 * filled with colours from images. Each colour is kept twice, as a palette entry for GDI and as an
 * RGBQUAD for colour tables, and the two arrays are always written together. Create hands GDI the
 * entries as they stand, so colours are merged before it; later additions do not reach a palette
 * already created.
 */
#include "gfx/IdentityPalette.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "gfx/PackedDib.h"
#include "platform/Gdi.h"

namespace {

// Slots 10 to 245 are free for images, 236 in all; the ten at each end belong to the system.
constexpr int kFirstFree = 10;
constexpr int kEndFree = 246;

RGBQUAD ToQuad(const PALETTEENTRY& e) { return RGBQUAD{e.peBlue, e.peGreen, e.peRed, 0}; }

}  // namespace

CIdentityPalette::CIdentityPalette()
    : m_pLogPal(std::make_unique<LOGPALETTE>()), m_pColors(std::make_unique<RGBQUAD[]>(256)) {
  m_pLogPal->palVersion = 0x300;
  m_pLogPal->palNumEntries = 256;
  PALETTEENTRY* e = m_pLogPal->palPalEntry;
  HDC screen = GetDC(nullptr);
  GetSystemPaletteEntries(screen, 0, kFirstFree, e);
  GetSystemPaletteEntries(screen, kEndFree, 256 - kEndFree, e + kEndFree);
  ReleaseDC(nullptr, screen);
  // PC_NOCOLLAPSE keeps GDI from folding an entry into an equal system colour, which would break
  // the match between logical and system indexes.
  for (int i = kFirstFree; i < kEndFree; ++i) e[i] = PALETTEENTRY{0, 0, 0, PC_NOCOLLAPSE};
  for (int i = 0; i < 256; ++i) m_pColors[i] = ToQuad(e[i]);
}

CIdentityPalette::~CIdentityPalette() = default;

std::int16_t CIdentityPalette::AddColor(const RGBQUAD* pColor, BOOL bReuse) {
  if (m_nUsed >= kEndFree) return -1;
  PALETTEENTRY* e = m_pLogPal->palPalEntry;
  // The search covers all 256 slots, system colours and black unfilled ones included, and compares
  // colour only, not flags.
  const auto found = std::find_if(e, e + 256, [&](const PALETTEENTRY& p) {
    return p.peRed == pColor->rgbRed && p.peGreen == pColor->rgbGreen && p.peBlue == pColor->rgbBlue;
  });
  if (found != e + 256 && bReuse) return static_cast<std::int16_t>(found - e);
  e[m_nUsed] = PALETTEENTRY{pColor->rgbRed, pColor->rgbGreen, pColor->rgbBlue, PC_NOCOLLAPSE};
  m_pColors[m_nUsed] = ToQuad(e[m_nUsed]);
  return ++m_nUsed;
}

void CIdentityPalette::MergeColors(const CDibImage* pImage, BOOL bByUse, BOOL bReuse) {
  const BITMAPINFOHEADER* h = pImage->GetHeader();
  const DWORD n = h->biClrUsed != 0 ? h->biClrUsed : (h->biBitCount <= 8 ? 1u << h->biBitCount : 0u);
  const RGBQUAD* table = pImage->GetColorTable();
  if (!bByUse || h->biBitCount != 8) {
    for (DWORD i = 0; i < n; ++i) AddColor(&table[i], bReuse);
    return;
  }
  if (n == 0) return;

  std::array<std::uint32_t, 256> counts{};
  const int width = pImage->GetWidth();
  const int height = pImage->GetHeight();
  const auto rowBytes = static_cast<std::size_t>(DibRowBytes(h));
  const BYTE* bits = pImage->GetBits();
  for (int y = 0; y < height; ++y) {
    // Stepping by the stored row length keeps padding bytes out of the counts.
    const BYTE* row = bits + static_cast<std::size_t>(y) * rowBytes;
    for (int x = 0; x < width; ++x) ++counts[row[x]];
  }
  // Values past the colour table have no colour to offer.
  for (DWORD v = n; v < 256; ++v) counts[v] = 0;

  // Each pass takes the most frequent remaining value, so common colours get slots before they run
  // out. Ties go to the lower value: counts 5, 9, 9 are taken in the order 1, 2, 0.
  for (int pass = 0; pass < 256; ++pass) {
    int chosen = 0;
    for (int v = 1; v < 256; ++v)
      if (counts[v] > counts[chosen]) chosen = v;
    AddColor(&table[chosen], bReuse);
    counts[chosen] = 0;
  }
}

BOOL CIdentityPalette::Create() { return CreatePalette(m_pLogPal.get()); }

void CIdentityPalette::CopyColorTable(RGBQUAD* pDest, int nCount) const {
  std::memcpy(pDest, m_pColors.get(), 4 * static_cast<std::size_t>(std::clamp(nCount, 0, 256)));
}
