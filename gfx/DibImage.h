// The holder of one packed DIB. It does not own the block: packed DIBs live
// until the process ends, and replacing the block releases nothing.
#pragma once

#include <cstdint>

#include "platform/Afx.h"
#include "platform/Resources.h"
#include "platform/WinTypes.h"

class CDibImage : public CObject {
 public:
  CDibImage() = default;
  ~CDibImage() override = default;

  // Loads a file or a bitmap resource (LoadPackedDib); FALSE leaves no image.
  BOOL Load(const ResName& name);
  BITMAPINFOHEADER* GetHeader() const { return m_pDib; }
  RGBQUAD* GetColorTable() const;
  // Pixels at biSize + 4 * biClrUsed, biClrUsed as stored.
  BYTE* GetBits() const;
  std::int16_t GetWidth() const;
  std::int16_t GetHeight() const;
  // Remaps the pixels and colour table to the palette; a null palette changes nothing.
  void AdoptPalette(const CPalette* pPalette);
  // Makes another block the image (the background snapshot replaces the tile).
  void SetDib(BITMAPINFOHEADER* pDib) { m_pDib = pDib; }

 private:
  BITMAPINFOHEADER* m_pDib = nullptr;
};
