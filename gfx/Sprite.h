// Positioned images: where a picture is now and where it was drawn last,
// and, for animated sprites, the frame set, frame index and motion state.
// Sprites own neither their images nor their frame sets.
#pragma once

#include <cstdint>
#include <vector>

#include "gfx/CopiesInTurn.h"
#include "gfx/DibImage.h"
#include "gfx/DrawnBands.h"
#include "platform/Afx.h"
#include "platform/WinTypes.h"

class CSpriteBase : public CObject {
 public:
  CSpriteBase() = default;
  ~CSpriteBase() override = default;

  // The image to draw; both rectangles become (0, 0, width, height).
  void SetImage(CDibImage* pImage);
  std::int16_t GetHeight() const { return m_pImage->GetHeight(); }
  // The picture the next Draw draws.
  const CDibImage* GetImage() const { return m_pImage; }
  RECT* GetRect() { return &m_rect; }
  RECT* GetPrevRect() { return &m_rectPrev; }
  void SyncPrevRect() { m_rectPrev = m_rect; }
  // Keeps the old rectangle as the one to erase, then moves.
  void OffsetBy(std::int16_t dx, std::int16_t dy);
  // Places the image at (x, y); both rectangles become the new one.
  void MoveTo(std::int16_t x, std::int16_t y);
  // Draws the current image at m_rect, skipping pixels equal to nTransparent.
  std::int16_t Draw(const BITMAPINFOHEADER* pDstInfo, BYTE* pDstBits, std::int16_t nTransparent);
  // Asks for what the next Draw reads, in the two stages of CDibImage's asking.
  void AskForImage() const { m_pImage->AskForIndex(); }
  void AskForDrawing() const { m_pImage->AskForDrawing(m_rect.top); }
  // Restores m_rectPrev from a background that shares the destination's coordinates. With
  // pending, a background whose rows repeat is not copied yet: the copy is appended there, for
  // the caller to make with the others by CopyInTurn before anything draws over them.
  std::int16_t Erase(const BITMAPINFOHEADER* pDstInfo, BYTE* pDstBits, const CDibImage* pBackground,
                     std::vector<RowsCopy>* pending = nullptr);

  // Appends rectangles holding every pixel that the last Erase and the Draws since can have
  // changed, in bands of rows: what it drew before and erased, and what it drew after.
  void AppendChangedParts(std::vector<RECT>& out) const { DrawnBands::AppendUnion(m_erased, m_drawn, out); }
  // False once this sprite has left pixels on the surface that no Erase of it restored (drawn
  // twice with no Erase between, or moved before erasing): the changed parts miss those.
  bool ErasesWhatItDraws() const { return m_erasesWhatItDraws; }

 protected:
  CDibImage* m_pImage = nullptr;
  RECT m_rect{};
  RECT m_rectPrev{};

 private:
  DrawnBands m_drawn;   // what the last Draw left on the surface, until an Erase restores it
  DrawnBands m_erased;  // what the last Erase restored of it
  bool m_erasesWhatItDraws = true;
};

class CSprite : public CSpriteBase {
 public:
  // The set must hold at least one frame; the sprite starts on frame 0.
  explicit CSprite(CPtrArray* pFrameSet);
  ~CSprite() override = default;

  std::int16_t GetFrameIndex() const { return m_nFrame; }
  // Sets the index only; the image changes with the next NextFrame or PrevFrame.
  void SetFrameIndex(std::int16_t n) { m_nFrame = n; }
  void NextFrame();
  void PrevFrame();

  CPtrArray* m_pFrameSet;
  std::int16_t m_nFrameCount;
  std::int16_t m_nFrame = 0;
  double m_dx = 0;
  double m_dy = 0;
  std::int16_t m_bActive = 0;
  std::int16_t m_nFrameDir = 0;
};
