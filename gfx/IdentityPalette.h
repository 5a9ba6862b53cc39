// A 256-entry palette whose entries equal the display's hardware entries:
// the 20 static colours at 0-9 and 246-255, the images' colours between.
#pragma once

#include <cstdint>
#include <memory>

#include "gfx/DibImage.h"
#include "platform/Afx.h"
#include "platform/WinTypes.h"

class CIdentityPalette : public CPalette {
 public:
  // Reads the static colours from the screen; entries 10-245 start black.
  CIdentityPalette();
  ~CIdentityPalette() override;

  // The index holding the colour when bReuse and it is present; otherwise appends it
  // and returns the new m_nUsed; -1 when all 236 free entries are taken.
  std::int16_t AddColor(const RGBQUAD* pColor, BOOL bReuse);
  // Offers the image's colours to AddColor, most used first or in table order.
  void MergeColors(const CDibImage* pImage, BOOL bByUse, BOOL bReuse);
  // Creates the palette object from all 256 entries.
  BOOL Create();
  void CopyColorTable(RGBQUAD* pDest, int nCount) const;

  const LOGPALETTE& GetLogPalette() const { return *m_pLogPal; }
  const RGBQUAD* GetColors() const { return m_pColors.get(); }
  std::int16_t GetUsedCount() const { return m_nUsed; }

 private:
  std::unique_ptr<LOGPALETTE> m_pLogPal;
  std::unique_ptr<RGBQUAD[]> m_pColors;
  std::int16_t m_nUsed = 10;
};
