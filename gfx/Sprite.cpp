/*
 * Draws a picture transparently at a rectangle and later copies the background back over it,
 * keeping one record of what was drawn and one of what was last erased. OffsetBy saves the
 * rectangle it leaves; Draw works at the current one and Erase at the saved one, so a step runs
 * OffsetBy, Erase, Draw. Changing frames swaps only the picture pointer, and both rectangles keep
 * their size.
 */
#include "gfx/Sprite.h"

#include <cstdlib>
#include <utility>

#include "gfx/Blitters.h"
#include "platform/WinUser.h"

void CSpriteBase::SetImage(CDibImage* pImage) {
  m_pImage = pImage;
  m_rect = RECT{0, 0, pImage->GetWidth(), pImage->GetHeight()};
  m_rectPrev = m_rect;
  m_drawn.Reserve(pImage->GetHeight());
  m_erased.Reserve(pImage->GetHeight());
}

// Only one earlier place is kept, so a second move without an Erase between them loses the first.
// Sums wrap to 16 bits: 32767 + 1 gives -32768.
void CSpriteBase::OffsetBy(std::int16_t dx, std::int16_t dy) {
  m_rectPrev = m_rect;
  m_rect.left = static_cast<std::int16_t>(m_rect.left + dx);
  m_rect.right = static_cast<std::int16_t>(m_rect.right + dx);
  m_rect.top = static_cast<std::int16_t>(m_rect.top + dy);
  m_rect.bottom = static_cast<std::int16_t>(m_rect.bottom + dy);
}

void CSpriteBase::MoveTo(std::int16_t x, std::int16_t y) {
  m_rect = RECT{x, y, static_cast<std::int16_t>(x + m_pImage->GetWidth()),
                static_cast<std::int16_t>(y + m_pImage->GetHeight())};
  // The old place is forgotten here, so an Erase meant for it must run before the move.
  m_rectPrev = m_rect;
}

std::int16_t CSpriteBase::Draw(const BITMAPINFOHEADER* pDstInfo, BYTE* pDstBits, std::int16_t nTransparent) {
  const OpaqueSpans* spans = m_pImage->GetOpaqueSpans(static_cast<BYTE>(nTransparent & 0xFF));
  if (!m_drawn.Empty()) m_erasesWhatItDraws = false;  // the earlier pixels stay where they are
  const std::int16_t drawn =
      spans ? CopyDibRectTransparent(*spans, pDstInfo, pDstBits, m_rect.left, m_rect.top, 0, 0, m_pImage->GetWidth(),
                                     m_pImage->GetHeight())
            : CopyDibRectTransparent(pDstInfo, pDstBits, m_rect.left, m_rect.top, m_pImage->GetHeader(),
                                     m_pImage->GetBits(), 0, 0, m_pImage->GetWidth(), m_pImage->GetHeight(),
                                     nTransparent);
  m_drawn.Record(spans, m_pImage->GetWidth(), m_pImage->GetHeight(), m_rect.left, m_rect.top, pDstInfo->biWidth,
                 std::abs(pDstInfo->biHeight));
  return drawn;
}

std::int16_t CSpriteBase::Erase(const BITMAPINFOHEADER* pDstInfo, BYTE* pDstBits, const CDibImage* pBackground,
                                std::vector<RowsCopy>* pending) {
  // What was drawn is restored only where it lies inside the rectangle erased.
  const RECT drawn = m_drawn.Bounds();
  // With opaque pixels out to its edge, a frame 40 wide drawn at x = 100 ends at 140; a saved
  // rectangle 32 wide ends at 132, so the flag drops.
  if (!m_drawn.Empty() && !(IntersectRects(drawn, m_rectPrev) == drawn)) m_erasesWhatItDraws = false;
  std::swap(m_erased, m_drawn);
  m_drawn.Clear();
  const auto w = static_cast<std::int16_t>(m_rectPrev.right - m_rectPrev.left);
  const auto h = static_cast<std::int16_t>(m_rectPrev.bottom - m_rectPrev.top);
  // A background whose rows repeat is read from its kept rows: the same bytes, from far less memory.
  if (const RepeatingRows* rows = pBackground->GetRepeatingRows()) {
    // The list is used on this path only; without repeating rows the copy is made at once, even
    // when a list is given.
    if (pending)
      return PlanDibRect(pDstInfo, pDstBits, m_rectPrev.left, m_rectPrev.top, *rows, m_rectPrev.left, m_rectPrev.top,
                         w, h, *pending);
    return CopyDibRect(FastRowLoops(), pDstInfo, pDstBits, m_rectPrev.left, m_rectPrev.top, *rows, m_rectPrev.left,
                       m_rectPrev.top, w, h);
  }
  return CopyDibRect(pDstInfo, pDstBits, m_rectPrev.left, m_rectPrev.top, pBackground->GetHeader(),
                     pBackground->GetBits(), m_rectPrev.left, m_rectPrev.top, w, h);
}

CSprite::CSprite(CPtrArray* pFrameSet)
    : m_pFrameSet(pFrameSet), m_nFrameCount(static_cast<std::int16_t>(pFrameSet->GetSize())) {
  // The set must already hold a picture, because SetImage reads its size.
  SetImage(static_cast<CDibImage*>(pFrameSet->GetAt(0)));
}

void CSprite::NextFrame() {
  if (++m_nFrame == m_nFrameCount) m_nFrame = 0;
  m_pImage = static_cast<CDibImage*>(m_pFrameSet->GetData()[m_nFrame]);
}

void CSprite::PrevFrame() {
  // With 3 frames, stepping back from 0 gives -1, which becomes 2.
  if (--m_nFrame < 0) m_nFrame = static_cast<std::int16_t>(m_nFrameCount - 1);
  m_pImage = static_cast<CDibImage*>(m_pFrameSet->GetData()[m_nFrame]);
}
