#include "saver/MainFrame.h"

#include <algorithm>
#include <string>
#include <utility>

#include "app/Settings.h"
#include "gfx/PackedDib.h"
#include "platform/Cursor.h"
#include "platform/Gdi.h"
#include "platform/MessageMap.h"
#include "platform/Rand.h"
#include "platform/Resources.h"
#include "platform/SystemServices.h"
#include "platform/Wave.h"
#include "platform/WinApp.h"
#include "platform/WindowClass.h"
#include "res/ResourceIds.h"
#include "saver/SaverGlobals.h"

namespace {

// Sprite sizes the fallback placement keeps inside small scenes.
constexpr int kCharWidth = 89;
constexpr int kCharHeight = 159;

// rand() % span + base where the span is positive; in smaller scenes a place
// from 0 up to where an extent-wide sprite still fits. One number is drawn in
// every case, so that the sequence stays the same for the draws that follow.
std::int16_t PlaceAlong(int span, int base, int scene, int extent) {
  const int r = afx::rand();
  if (span > 0) return static_cast<std::int16_t>(r % span + base);
  const int fit = scene - extent + 1;
  return static_cast<std::int16_t>(fit > 0 ? r % fit : 0);
}

int ProfileInt(const settings::IntKey& key) {
  if (const auto given = settings::RunOverride(key)) return *given;
  CWinApp* app = AfxGetApp();
  return app ? static_cast<int>(static_cast<std::int16_t>(app->GetProfileInt(settings::kSection, key.name,
                                                                             key.defaultValue)))
             : key.defaultValue;
}

}  // namespace

CMainFrame::CMainFrame() {
  // A module's daemon tells the desktop itself that a saver runs.
  const bool module = InModuleMode();
  BOOL previous = FALSE;
  if (!module) SystemParametersInfo(SPI_SCREENSAVERRUNNING, TRUE, &previous, 0);

  m_nNumStars = static_cast<std::int16_t>(ProfileInt(settings::kNumStars));
  const int numBalls = ProfileInt(settings::kNumBalls);
  m_nType = static_cast<std::int16_t>(ProfileInt(settings::kType));
  m_bSound = static_cast<std::int16_t>(ProfileInt(settings::kSound));
  m_nDelay = static_cast<std::int16_t>(ProfileInt(settings::kADelay));
  m_bProtect = static_cast<std::int16_t>(ProfileInt(settings::kProtect));
  // The daemon does the locking; a module asks no password.
  if (module) m_bProtect = FALSE;
  const bool fill = ProfileInt(settings::kFillScreen) != 0;

  m_nMaxSpeed = static_cast<std::int16_t>(settings::MaxStarSpeed(m_nType));
  m_nChars = static_cast<std::int16_t>(settings::CharacterCount(numBalls));
  m_nBurstStars = 16;
  m_nDirStep = 2;

  if (m_bSound) {
    if (LoadSound(kSoundCracklingPop, g_hrsrcSound1, g_hSound1, g_pSound1)) {
      LoadSound(kSoundWhistlingBurst, g_hrsrcSound2, g_hSound2, g_pSound2);
    }
  }

  if (fill) {
    // One pixel more than the screen: the centring rule's offset of -1 then
    // leaves no black row or column at the right and bottom edges.
    m_nWidth = static_cast<std::int16_t>(std::min(GetSystemMetrics(SM_CXSCREEN) + 1, 32767));
    m_nHeight = static_cast<std::int16_t>(std::min(GetSystemMetrics(SM_CYSCREEN) + 1, 32767));
  } else {
    m_nWidth = static_cast<std::int16_t>(std::min(GetSystemMetrics(SM_CXSCREEN), 1024));
    m_nHeight = static_cast<std::int16_t>(std::min(GetSystemMetrics(SM_CYSCREEN), 768));
  }
  m_cxClient = m_cyClient = m_xOffset = m_yOffset = 0;
  m_bSized = FALSE;
  m_nStars = static_cast<std::int16_t>(settings::StarCount(m_nNumStars));
  g_dBurstStarsDone = 0.0;
  g_nBannerWait = 0;

  if (m_strSetupError.empty()) {
    const RECT screen = MakeRect(0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
    if (!Create(WS_EX_TOPMOST, WS_POPUP, screen, nullptr) && m_strSetupError.empty()) {
      Fail("the saver window could not be created");
    }
  }

  if (!m_strSetupError.empty()) {
    // Nothing runs: give back what was taken and withdraw the notice.
    ReleaseSounds();
    if (!module) SystemParametersInfo(SPI_SCREENSAVERRUNNING, FALSE, &previous, 0);
    return;
  }
  // Only the password may end a protected saver: nothing else on the desktop gets the input.
  if (m_bProtect) GrabDesktopInput(TRUE);

  RealizeIdentityPalette();
  m_nTimerID = kFrameTimerId;
  SetTimer(m_nTimerID, settings::FramePeriod(m_nDelay));
  m_ptLastMouse = POINT{-1, -1};
}

BOOL CMainFrame::Create(DWORD dwExStyle, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd) {
  static const char* className = nullptr;
  if (!className) {
    className = AfxRegisterWndClass(CS_HREDRAW | CS_VREDRAW, LoadCursor(nullptr, kCursorBlank),
                                    nullptr, nullptr);
  }
  return CreateEx(dwExStyle, className, "", dwStyle, rect, pParentWnd, 0, nullptr);
}

void CMainFrame::Fail(std::string what) {
  if (m_strSetupError.empty()) m_strSetupError = std::move(what);
}

CDibImage* CMainFrame::LoadImage(int resourceId) {
  auto* image = new CDibImage;
  if (!image->Load(resourceId)) {
    delete image;
    Fail("bitmap resource " + std::to_string(resourceId) + " could not be loaded");
    return nullptr;
  }
  return image;
}

BOOL CMainFrame::LoadSound(int resourceId, HRSRC& hrsrc, HGLOBAL& hSound, void*& pSound) {
  hrsrc = FindResource(nullptr, resourceId, "sound");
  hSound = hrsrc ? LoadResource(nullptr, hrsrc) : nullptr;
  pSound = hSound ? LockResource(hSound) : nullptr;
  // The player gets the data unchanged; it must be a whole RIFF WAVE image.
  const DWORD size = hrsrc ? SizeofResource(nullptr, hrsrc) : 0;
  const auto image = pSound ? WaveImageAt(pSound, size) : std::nullopt;
  if (!image || !ParseWave(*image)) {
    Fail("sound resource " + std::to_string(resourceId) + " could not be loaded");
    return FALSE;
  }
  return TRUE;
}

void CMainFrame::ReleaseSounds() {
  if (g_hSound1) FreeResource(g_hSound1);
  if (g_hSound2) FreeResource(g_hSound2);
  g_hrsrcSound1 = g_hrsrcSound2 = nullptr;
  g_hSound1 = g_hSound2 = nullptr;
  g_pSound1 = g_pSound2 = nullptr;
}

int CMainFrame::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  if (CFrameWnd::OnCreate(lpCreateStruct) == -1) return -1;
  SetCursor(LoadCursor(nullptr, IDC_WAIT));

  m_framesChar.SetSize(kAnimationFrames);
  m_framesBurst.SetSize(kAnimationFrames);
  m_framesBanner.SetSize(1);
  m_framesStar.SetSize(1);
  for (int i = 0; i < kAnimationFrames; ++i) m_framesChar.SetAt(i, LoadImage(kBitmapGlimmetFirst + i));
  for (int i = 0; i < kAnimationFrames; ++i) m_framesBurst.SetAt(i, LoadImage(kBitmapBurstFirst + i));
  m_framesBanner.SetAt(0, LoadImage(kBitmapBanner));
  m_framesStar.SetAt(0, LoadImage(kBitmapStarDot));
  if (!m_imgBackground.Load(kBitmapNightSky)) {
    Fail("bitmap resource " + std::to_string(kBitmapNightSky) + " could not be loaded");
  }
  // Sprites need every frame; a scene with a picture missing does not start.
  if (!m_strSetupError.empty()) return -1;

  afx::srand(SaverSeed());
  PlaceSprites();

  m_pClientDC = new CClientDC(this);
  if (!CreateSurface()) {
    Fail("the off-screen surface could not be created: out of memory");
    return -1;
  }
  return 0;
}

void CMainFrame::PlaceSprites() {
  m_changedParts.reserve(64);  // more than any sprite's bands, so presenting allocates nothing
  // Each erase is cut into blocks where the background's kept rows wrap round, at most as many
  // as the largest frame of its sprite's set needs.
  const auto mostBlocks = [](const CPtrArray& frames) {
    std::size_t most = 0;
    for (int i = 0; i < frames.GetSize(); ++i) {
      const auto* frame = static_cast<const CDibImage*>(frames.GetAt(i));
      most = std::max(most, RepeatingRows::MostBlocks(frame->GetWidth(), frame->GetHeight(), kSkyTileStep));
    }
    return most;
  };
  m_erases.reserve(static_cast<std::size_t>(m_nStars) * mostBlocks(m_framesStar) +
                   static_cast<std::size_t>(m_nChars) * mostBlocks(m_framesChar) +
                   static_cast<std::size_t>(m_nBurstStars) * mostBlocks(m_framesBurst) + mostBlocks(m_framesBanner));
  m_draws.reserve(static_cast<std::size_t>(m_nStars + m_nChars + m_nBurstStars + 1));
  for (int i = 0; i < m_nBurstStars; ++i) {
    CSprite* star = m_pBursts[i] = new CSprite(&m_framesBurst);
    star->m_bActive = 1;
    star->SetFrameIndex(static_cast<std::int16_t>(afx::rand() % 30));
    star->OffsetBy(-100, -100);
    star->m_nFrameDir = 1;
  }

  for (int i = 0; i < m_nChars; ++i) {
    CSprite* ch = m_pChars[i] = new CSprite(&m_framesChar);
    ch->SetFrameIndex(static_cast<std::int16_t>(afx::rand() % 30));
    ch->m_dx = afx::rand() % 9 - 4;
    ch->m_dy = afx::rand() % 9 - 4;
    if (ch->m_dy == 0) ch->m_dy = -1;
    if (ch->m_dx == 0) ch->m_dx = -1;
    const std::int16_t x = PlaceAlong(m_nWidth - 465, 200, m_nWidth, kCharWidth);
    const std::int16_t y = PlaceAlong(m_nHeight - 465, 200, m_nHeight, kCharHeight);
    ch->OffsetBy(x, y);
    ch->m_nFrameDir = 1;
  }

  m_pBanner = new CSprite(&m_framesBanner);
  m_pBanner->SetFrameIndex(0);
  m_pBanner->OffsetBy(10, static_cast<std::int16_t>(m_nHeight - m_pBanner->GetHeight() - 10));
  m_pBanner->m_dx = m_pBanner->m_dy = 0.0;

  for (int i = 0; i < m_nStars; ++i) {
    CSprite* star = m_pStars[i] = new CSprite(&m_framesStar);
    star->SetFrameIndex(0);
    const auto x = static_cast<std::int16_t>(afx::rand() % (m_nWidth + 1));
    const auto y = static_cast<std::int16_t>(afx::rand() % (m_nHeight + 1));
    star->OffsetBy(x, y);
    star->m_dx = afx::rand() % (m_nMaxSpeed - 4) + 5;
    star->m_dy = 0.0;
  }
}

void CMainFrame::OnPaint() {
  CPaintDC dc(this);
  if (m_bSized) PresentAll();
}

BOOL CMainFrame::OnEraseBkgnd(CDC* pDC) {
  HGDIOBJ kept = pDC->SelectStockObject(BLACK_BRUSH);
  RECT client;
  GetClientRect(&client);
  pDC->PatBlt(client.left, client.top, client.right - client.left, client.bottom - client.top, PATCOPY);
  pDC->SelectObject(kept);
  return TRUE;
}

void CMainFrame::OnSize(UINT nType, int cx, int cy) {
  CFrameWnd::OnSize(nType, cx, cy);
  if (nType != SIZE_MAXIMIZED) return;
  m_cxClient = static_cast<std::int16_t>(cx);
  m_cyClient = static_cast<std::int16_t>(cy);
  m_xOffset = static_cast<std::int16_t>((cx - m_nWidth) / 2 - 1);
  m_yOffset = static_cast<std::int16_t>((cy - m_nHeight) / 2 - 1);
  m_bSized = TRUE;
  PresentAll();
}

void CMainFrame::OnSetFocus(CWnd* pOldWnd) {
  CFrameWnd::OnSetFocus(pOldWnd);
  RealizeIdentityPalette();
}

void CMainFrame::OnKillFocus(CWnd* pNewWnd) { CFrameWnd::OnKillFocus(pNewWnd); }

BOOL CMainFrame::OnSetCursor(CWnd*, UINT, UINT) {
  SetCursor(nullptr);
  return TRUE;
}

// A close of the saver's window is the user coming back, like a key: it never
// closes a protected saver behind its password. Starting a saver again is dropped.
void CMainFrame::OnSysCommand(UINT nID, LPARAM lParam) {
  if (nID == SC_CLOSE) {
    RequestEnd();
    return;
  }
  if (nID == SC_SCREENSAVE) return;
  CFrameWnd::OnSysCommand(nID, lParam);
}

CMainFrame::~CMainFrame() {
  if (m_hdcWinG) {
    HGDIOBJ surface = SelectObject(m_hdcWinG, reinterpret_cast<HGDIOBJ>(m_hbmOld));
    DeleteObject(surface);
    DeleteDC(m_hdcWinG);
  }
  delete m_pClientDC;
  for (int i = 0; i < m_nChars; ++i) delete m_pChars[i];
  for (int i = 0; i < m_nBurstStars; ++i) delete m_pBursts[i];
  delete m_pBanner;
  // The window made every packed DIB of its scene and nothing else refers to them
  // once it is gone, so it gives them back with their holders.
  auto deleteImage = [](void* p) {
    auto* image = static_cast<CDibImage*>(p);
    if (!image) return;
    FreePackedDib(image->EditDib());
    delete image;
  };
  if (m_framesBanner.GetSize() > 0) deleteImage(m_framesBanner[0]);
  if (m_framesStar.GetSize() > 0) deleteImage(m_framesStar[0]);
  for (int i = 0; i < m_nStars; ++i) delete m_pStars[i];
  for (int i = 0; i < m_framesChar.GetSize(); ++i) deleteImage(m_framesChar[i]);
  for (int i = 0; i < m_framesBurst.GetSize(); ++i) deleteImage(m_framesBurst[i]);
  FreePackedDib(m_imgBackground.EditDib());
}

const MessageMapBase* CMainFrame::GetMessageMap() const {
  using Map = MessageMap<CMainFrame>;
  static const Map map(CFrameWnd::GetMessageMap(), {
      Map::On<WM_CREATE>(&CMainFrame::OnCreate),
      Map::On<WM_PAINT>(&CMainFrame::OnPaint),
      Map::On<WM_ERASEBKGND>(&CMainFrame::OnEraseBkgnd),
      Map::On<WM_SIZE>(&CMainFrame::OnSize),
      Map::On<WM_SETFOCUS>(&CMainFrame::OnSetFocus),
      Map::On<WM_KILLFOCUS>(&CMainFrame::OnKillFocus),
      Map::On<WM_SETCURSOR>(&CMainFrame::OnSetCursor),
      Map::On<WM_SYSCOMMAND>(&CMainFrame::OnSysCommand),
      Map::On<WM_TIMER>(&CMainFrame::OnTimer),
      Map::On<WM_NCACTIVATE>(&CMainFrame::OnNcActivate),
      Map::On<WM_ACTIVATE>(&CMainFrame::OnActivate),
      Map::On<WM_ACTIVATEAPP>(&CMainFrame::OnActivateApp),
      Map::On<WM_KEYDOWN>(&CMainFrame::OnKeyDown),
      Map::On<WM_SYSKEYDOWN>(&CMainFrame::OnSysKeyDown),
      Map::On<WM_LBUTTONDOWN>(&CMainFrame::OnLButtonDown),
      Map::On<WM_LBUTTONUP>(&CMainFrame::OnLButtonUp),
      Map::On<WM_MBUTTONDOWN>(&CMainFrame::OnMButtonDown),
      Map::On<WM_RBUTTONDOWN>(&CMainFrame::OnRButtonDown),
      Map::On<WM_MOUSEMOVE>(&CMainFrame::OnMouseMove),
      Map::Message(WM_SAVER_ENDREQUEST, &CMainFrame::OnEndRequest),
  });
  return &map;
}
