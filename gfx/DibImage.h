// The holder of one packed DIB. It does not own the block: packed DIBs live
// until the process ends, and replacing the block releases nothing.
//
// A holder may keep an index of its picture's opaque spans for drawing, and a
// copy of the rows of a picture whose rows repeat for copying out of it. The
// picture is read through the holder (GetHeader, GetBits are read-only) and
// changed only through it: AdoptPalette makes both again from the remapped
// pixels, Load and SetDib drop them, and EditDib and EditBits drop them
// before handing out a writable pointer. So neither is ever used for pixels
// other than the ones it was made from.
#pragma once

#include <cstdint>

#include "gfx/OpaqueSpans.h"
#include "gfx/RepeatingRows.h"
#include "platform/Afx.h"
#include "platform/Resources.h"
#include "platform/WinTypes.h"

class CDibImage : public CObject {
 public:
  CDibImage() = default;
  ~CDibImage() override = default;

  // Loads a file or a bitmap resource (LoadPackedDib); FALSE leaves no image.
  BOOL Load(const ResName& name);
  const BITMAPINFOHEADER* GetHeader() const { return m_pDib; }
  RGBQUAD* GetColorTable() const;
  // Pixels at biSize + 4 * biClrUsed, biClrUsed as stored.
  const BYTE* GetBits() const;
  std::int16_t GetWidth() const;
  std::int16_t GetHeight() const;
  // Remaps the pixels and colour table to the palette; a null palette changes nothing.
  void AdoptPalette(const CPalette* pPalette);
  // Makes another block the image (the background snapshot replaces the tile).
  void SetDib(BITMAPINFOHEADER* pDib);
  // Writable access to the block and to its pixels. Either drops the index: the
  // pointer may be written until the next IndexOpaqueSpans.
  BITMAPINFOHEADER* EditDib();
  BYTE* EditBits();

  // Indexes the picture's opaque spans against the transparent value, so that drawing it
  // copies only those; FALSE (and no index) when it cannot be held.
  BOOL IndexOpaqueSpans(BYTE nTransparent);
  // The index, when there is one for this transparent value; null otherwise.
  const OpaqueSpans* GetOpaqueSpans(BYTE nTransparent) const;
  // Asking for memory ahead of drawing the picture with its top row on surface row `top`, in
  // two stages a few draws apart (OpaqueSpans says why): first this holder and its index's
  // fields, then the header and what the index's copy reads first. Only asks: the draw still
  // takes the index through GetOpaqueSpans.
  void AskForIndex() const;
  void AskForDrawing(int top) const;

  // Keeps the first `period` rows apart when the picture's rows repeat every `period` rows,
  // so that copies out of it read those; FALSE (and nothing kept) when they do not.
  BOOL IndexRepeatingRows(int period);
  // The kept rows, when they describe the picture now; null otherwise.
  const RepeatingRows* GetRepeatingRows() const;

 private:
  BITMAPINFOHEADER* m_pDib = nullptr;
  OpaqueSpans m_spans;
  RepeatingRows m_repeating;
};
