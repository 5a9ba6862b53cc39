// The off-screen surface: its format, the identity palette, the tiled night
// sky and its snapshot, and the copies of the surface to the window.
#include "gfx/Blitters.h"
#include "gfx/DibCapture.h"
#include "gfx/PackedDib.h"
#include "platform/Gdi.h"
#include "platform/WinG.h"
#include "saver/MainFrame.h"

BOOL CMainFrame::CreateSurface() {
  BITMAPINFOHEADER& h = m_bmi.bmiHeader;
  if (WinGRecommendDIBFormat(&m_bmi)) {
    h.biBitCount = 8;
    h.biCompression = BI_RGB;
  } else {
    h.biSize = 40;
    h.biPlanes = 1;
    h.biBitCount = 8;
    h.biCompression = BI_RGB;
    h.biSizeImage = 0;
    h.biClrUsed = 0;
    h.biClrImportant = 0;
    h.biHeight = 1;
    h.biXPelsPerMeter = 0;
    h.biYPelsPerMeter = 0;
  }
  h.biWidth = m_nWidth;
  h.biHeight = h.biHeight * m_nHeight;

  // Only frame 0 of each animation offers colours; the rest take the nearest.
  auto frame = [](const CPtrArray& set, int i) { return static_cast<CDibImage*>(set[i]); };
  m_palette.MergeColors(frame(m_framesChar, 0), TRUE, TRUE);
  m_palette.MergeColors(frame(m_framesBurst, 0), TRUE, TRUE);
  m_palette.MergeColors(&m_imgBackground, TRUE, TRUE);
  m_palette.MergeColors(frame(m_framesBanner, 0), TRUE, TRUE);
  m_palette.MergeColors(frame(m_framesStar, 0), TRUE, TRUE);
  m_palette.Create();
  m_imgBackground.AdoptPalette(&m_palette);
  frame(m_framesBanner, 0)->AdoptPalette(&m_palette);
  frame(m_framesStar, 0)->AdoptPalette(&m_palette);
  for (int i = 0; i < m_framesChar.GetSize(); ++i) frame(m_framesChar, i)->AdoptPalette(&m_palette);
  for (int i = 0; i < m_framesBurst.GetSize(); ++i) frame(m_framesBurst, i)->AdoptPalette(&m_palette);
  m_palette.CopyColorTable(m_bmi.bmiColors, 256);
  // Every sprite frame is drawn with index 0 transparent; its opaque spans are found once, here,
  // from its final pixels. A frame left without an index (no room) is drawn by the row loops.
  for (const CPtrArray* set : {&m_framesChar, &m_framesBurst, &m_framesBanner, &m_framesStar})
    for (int i = 0; i < set->GetSize(); ++i) frame(*set, i)->IndexOpaqueSpans(0);

  m_hdcWinG = WinGCreateDC();
  void* bits = nullptr;
  HBITMAP surface = m_hdcWinG ? WinGCreateBitmap(m_hdcWinG, &m_bmi, &bits) : nullptr;
  if (!surface) return FALSE;
  m_pBits = static_cast<BYTE*>(bits);
  m_hbmOld = reinterpret_cast<HBITMAP>(SelectObject(m_hdcWinG, reinterpret_cast<HGDIOBJ>(surface)));
  // Every change to the surface is presented in the handler that makes it (the frame step, a
  // paint), so the screen may read the surface in place instead of keeping a copy of it.
  WinGShowDirect(m_hdcWinG, TRUE);

  // Column by column from the left; later tiles cover the 12-column and 1-row overlaps.
  for (int x = 0; x < m_nWidth + 2 * kSkyTileStep; x += kSkyTileStep) {
    for (int y = 0; y < m_nHeight + 2 * kSkyTileStep; y += kSkyTileStep) {
      CopyDibRect(&h, m_pBits, static_cast<std::int16_t>(x), static_cast<std::int16_t>(y),
                  m_imgBackground.GetHeader(), m_imgBackground.GetBits(), 0, 0, m_nWidth, m_nHeight);
    }
  }

  // The snapshot replaces the tile, which nothing refers to any more.
  BITMAPINFOHEADER* snapshot = CaptureBitmapAsDib(surface);
  if (!snapshot) return FALSE;
  BITMAPINFOHEADER* tile = m_imgBackground.EditDib();
  m_imgBackground.SetDib(snapshot);
  FreePackedDib(tile);
  // The tiles lie every 200 rows and columns, so the snapshot's rows repeat: erasing reads one
  // period of them, and of those only their first columns.
  m_imgBackground.IndexRepeatingRows(kSkyTileStep);
  return TRUE;
}

void CMainFrame::PresentRect(const RECT& r) {
  WinGBitBlt(m_pClientDC->GetSafeHdc(), m_xOffset + r.left, m_yOffset + r.top, r.right - r.left, r.bottom - r.top,
             m_hdcWinG, r.left, r.top);
}

void CMainFrame::PresentChanged(const RECT& r, const std::vector<RECT>& changed) {
  WinGBitBltChanged(m_pClientDC->GetSafeHdc(), m_xOffset + r.left, m_yOffset + r.top, r.right - r.left,
                    r.bottom - r.top, m_hdcWinG, r.left, r.top, changed.data(), static_cast<int>(changed.size()));
}

void CMainFrame::PresentAll() {
  WinGBitBlt(m_pClientDC->GetSafeHdc(), m_xOffset, m_yOffset, m_nWidth, m_nHeight, m_hdcWinG, 0, 0);
}

void CMainFrame::RealizeIdentityPalette() {
  m_pClientDC->SelectPalette(&m_palette, FALSE);
  m_pClientDC->RealizePalette();
}
