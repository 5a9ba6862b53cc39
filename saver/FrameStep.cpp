// One frame step: move every sprite, restore the background under the old
// places, draw the new ones, present the changed rectangles, and launch the
// next burst once the last star of this one has left the scene.
#include <algorithm>
#include <cstdint>

#include "gfx/CopiesInTurn.h"
#include "gfx/DrawsInTurn.h"
#include "platform/Rand.h"
#include "platform/SystemServices.h"
#include "saver/DirectionTables.h"
#include "saver/MainFrame.h"
#include "saver/SaverGlobals.h"

namespace {

// A velocity applied as a pixel offset: truncated toward zero.
std::int16_t Pixels(double v) { return static_cast<std::int16_t>(v); }

// Character and banner bounce: tested on the place before the move.
void Bounce(CSprite& s, int width, int height) {
  const RECT& r = *s.GetRect();
  if (r.top < 0 || r.bottom > height) s.m_dy = s.m_dy * -1;
  if (r.right > width || r.left < 0) s.m_dx = s.m_dx * -1;
}

// The burst scatters from a point where the scene is large enough for the
// rule; smaller scenes take any place across. One number is drawn either way.
std::int16_t BurstCoordinate(int scene) {
  const int r = afx::rand();
  if (scene - 199 > 0) return static_cast<std::int16_t>(r % (scene - 199) + 100);
  return static_cast<std::int16_t>(scene > 0 ? r % scene : 0);
}

constexpr UINT kBurstSoundFlags = SND_ASYNC | SND_NODEFAULT | SND_MEMORY | SND_NOSTOP;

}  // namespace

void CMainFrame::OnTimer(UINT) {
  for (int i = 0; i < m_nBurstStars; ++i) {
    if (m_pBursts[i]->m_bActive == 1) MoveBurstStar(i);
  }

  for (int i = 0; i < m_nChars; ++i) {
    CSprite& ch = *m_pChars[i];
    if (ch.GetFrameIndex() > 28) ch.m_nFrameDir = 2;
    if (ch.GetFrameIndex() < 1) ch.m_nFrameDir = 1;
    if (ch.m_nFrameDir == 1) ch.NextFrame();
    if (ch.m_nFrameDir == 2) ch.PrevFrame();
    Bounce(ch, m_nWidth, m_nHeight);
    ch.OffsetBy(Pixels(ch.m_dx), Pixels(ch.m_dy));
  }

  for (int i = 0; i < m_nStars; ++i) {
    CSprite& star = *m_pStars[i];
    if (star.GetRect()->right > m_nWidth) {
      star.m_dx = afx::rand() % (m_nMaxSpeed - 4) + 5;
      const auto y = static_cast<std::int16_t>(afx::rand() % m_nHeight);
      star.MoveTo(-2, y);
    } else {
      star.OffsetBy(Pixels(star.m_dx), Pixels(star.m_dy));
    }
  }

  Bounce(*m_pBanner, m_nWidth, m_nHeight);
  m_pBanner->OffsetBy(Pixels(m_pBanner->m_dx), Pixels(m_pBanner->m_dy));

  BITMAPINFOHEADER* surface = &m_bmi.bmiHeader;
  // Every erase is planned first and then copied as one stream: erases restore the same
  // background and none depends on another's order.
  m_erases.clear();
  for (int i = 0; i < m_nStars; ++i) m_pStars[i]->Erase(surface, m_pBits, &m_imgBackground, &m_erases);
  for (int i = 0; i < m_nChars; ++i) m_pChars[i]->Erase(surface, m_pBits, &m_imgBackground, &m_erases);
  for (int i = 0; i < m_nBurstStars; ++i) m_pBursts[i]->Erase(surface, m_pBits, &m_imgBackground, &m_erases);
  m_pBanner->Erase(surface, m_pBits, &m_imgBackground, &m_erases);
  CopyInTurn(m_erases);

  m_draws.clear();
  for (int i = 0; i < m_nBurstStars; ++i) {
    if (m_pBursts[i]->m_bActive != 0) m_draws.push_back(m_pBursts[i]);
  }
  m_draws.insert(m_draws.end(), m_pChars, m_pChars + m_nChars);
  m_draws.insert(m_draws.end(), m_pStars, m_pStars + m_nStars);
  m_draws.push_back(m_pBanner);
  DrawInTurn(m_draws, surface, m_pBits, 0);

  // A sprite that restores all it draws says which of its pixels can have changed, so that a
  // screen showing the surface directly redraws only those; once one has not, every sprite's
  // whole rectangle counts, as the pixels it left may be erased by any other.
  const auto untracked = [](const CSprite* s) { return !s->ErasesWhatItDraws(); };
  if (untracked(m_pBanner) || std::any_of(m_pStars, m_pStars + m_nStars, untracked) ||
      std::any_of(m_pChars, m_pChars + m_nChars, untracked) || std::any_of(m_pBursts, m_pBursts + m_nBurstStars, untracked))
    m_bChangesTracked = FALSE;
  auto present = [this](CSprite& s) {
    const RECT r = UnionRects(*s.GetRect(), *s.GetPrevRect());
    if (m_bChangesTracked) {
      m_changedParts.clear();
      s.AppendChangedParts(m_changedParts);
      PresentChanged(r, m_changedParts);
    } else {
      PresentRect(r);
    }
    s.SyncPrevRect();
  };
  present(*m_pBanner);
  for (int i = 0; i < m_nStars; ++i) present(*m_pStars[i]);
  for (int i = 0; i < m_nChars; ++i) present(*m_pChars[i]);
  for (int i = 0; i < m_nBurstStars; ++i) present(*m_pBursts[i]);

  if (g_dBurstStarsDone == static_cast<double>(m_nBurstStars)) LaunchBurst();

  if (m_onStepDone) m_onStepDone();
}

void CMainFrame::MoveBurstStar(int i) {
  CSprite& star = *m_pBursts[i];
  if (star.GetFrameIndex() == 29) star.m_nFrameDir = 2;
  if (star.GetFrameIndex() == 0) star.m_nFrameDir = 1;
  if (star.m_nFrameDir == 1) {
    star.NextFrame();
  } else if (star.m_nFrameDir == 2) {
    star.PrevFrame();
  }

  const RECT& r = *star.GetRect();
  if (r.top < 1 || r.bottom > m_nHeight || r.right > m_nWidth || r.left < 1) {
    star.m_bActive = 0;
    g_dBurstStarsDone = g_dBurstStarsDone + 1.0;
    star.OffsetBy(0, 0);
    return;
  }
  star.m_dy = star.m_dy + 0.3;
  star.OffsetBy(Pixels(star.m_dx), Pixels(star.m_dy));
}

void CMainFrame::LaunchBurst() {
  const std::int16_t x = BurstCoordinate(m_nWidth);
  const std::int16_t y = BurstCoordinate(m_nHeight);

  const int k = afx::rand() % 13;
  const void* sound = k < 6 ? g_pSound1 : g_pSound2;
  if (m_bSound) sndPlaySound(sound, kBurstSoundFlags);

  if (m_pBanner->m_dx == 0.0) g_nBannerWait = static_cast<std::int16_t>(g_nBannerWait + 1);
  if (g_nBannerWait > 3) {
    m_pBanner->m_dx = 1.0;
    g_nBannerWait = 0;
  }

  for (int i = 0; i < m_nBurstStars; ++i) {
    CSprite& star = *m_pBursts[i];
    const int s = afx::rand() % 25 + 6;
    star.m_bActive = 1;
    star.SetFrameIndex(static_cast<std::int16_t>(afx::rand() % 30));
    star.MoveTo(x, y);
    star.m_dx = kSinTable[i * m_nDirStep] * s;
    star.m_dy = kNegCosTable[i * m_nDirStep] * s;
  }

  g_dBurstStarsDone = 0.0;
}
