#include "gfx/DibImage.h"

#include <cstdlib>

#include "gfx/DibRemap.h"
#include "gfx/PackedDib.h"

BOOL CDibImage::Load(const ResName& name) {
  m_pDib = LoadPackedDib(name);
  return m_pDib != nullptr;
}

RGBQUAD* CDibImage::GetColorTable() const { return DibColors(m_pDib); }

BYTE* CDibImage::GetBits() const { return DibBits(m_pDib); }

std::int16_t CDibImage::GetWidth() const { return static_cast<std::int16_t>(m_pDib->biWidth & 0xFFFF); }

std::int16_t CDibImage::GetHeight() const {
  return static_cast<std::int16_t>(std::llabs(static_cast<long long>(m_pDib->biHeight)));
}

void CDibImage::AdoptPalette(const CPalette* pPalette) {
  RemapDibToPalette(m_pDib, pPalette ? static_cast<HPALETTE>(*pPalette) : nullptr);
}
