// The saver's one window: a borderless, top-most window over the whole
// screen in which the night-sky scene runs. The constructor reads the
// settings, loads the sounds, creates the window (whose creation handler
// loads every picture and places every sprite) and starts the frame timer.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "gfx/DibImage.h"
#include "gfx/IdentityPalette.h"
#include "gfx/Sprite.h"
#include "platform/Afx.h"
#include "platform/Dc.h"
#include "platform/FrameWnd.h"
#include "platform/WinTypes.h"

// The window's own end request, posted to itself when activation is lost.
inline constexpr UINT WM_SAVER_ENDREQUEST = WM_USER + 1;

class CMainFrame : public CFrameWnd {
 public:
  static constexpr int kMaxChars = 33;
  static constexpr int kMaxBursts = 35;
  static constexpr int kMaxStars = 91;
  static constexpr UINT kFrameTimerId = 1000;
  // The night sky is laid from its tile every this many columns and rows.
  static constexpr int kSkyTileStep = 200;

  CMainFrame();
  ~CMainFrame() override;

  virtual BOOL Create(DWORD dwExStyle, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd);

  // Set-up failed (a picture or sound that cannot be loaded, or no window):
  // what failed, for the user; empty when the saver runs.
  const std::string& SetupError() const { return m_strSetupError; }

  // Message handlers.
  int OnCreate(LPCREATESTRUCT lpCreateStruct);
  void OnPaint();
  BOOL OnEraseBkgnd(CDC* pDC);
  void OnSize(UINT nType, int cx, int cy);
  void OnSetFocus(CWnd* pOldWnd);
  void OnKillFocus(CWnd* pNewWnd);
  BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
  void OnSysCommand(UINT nID, LPARAM lParam);
  void OnTimer(UINT nIDEvent);
  BOOL OnNcActivate(BOOL bActive);
  void OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized);
  void OnActivateApp(BOOL bActive, HTASK hTask);
  void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
  void OnSysKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
  void OnLButtonDown(UINT nFlags, POINT point);
  void OnLButtonUp(UINT nFlags, POINT point);
  void OnMButtonDown(UINT nFlags, POINT point);
  void OnRButtonDown(UINT nFlags, POINT point);
  void OnMouseMove(UINT nFlags, POINT point);
  LRESULT OnEndRequest(WPARAM wParam, LPARAM lParam);

  // The frame step's parts.
  void MoveBurstStar(int i);
  void LaunchBurst();

  // The surface and its presentation.
  // FALSE when the surface or its snapshot could not be made (no memory for them).
  BOOL CreateSurface();
  void PresentRect(const RECT& r);
  // Presents r, of which only `changed` can differ from what was presented there last.
  void PresentChanged(const RECT& r, const std::vector<RECT>& changed);
  void PresentAll();
  void RealizeIdentityPalette();

  // Ending: after the password when protected; the window is gone when these return.
  void RequestEnd();
  // What a key or a button does: RequestEnd, except in a module, whose input is its daemon's.
  void EndOnInput();
  void EndSaver();

  // Called at the end of every frame step (the renderer and tests watch the scene through it).
  std::function<void()> m_onStepDone;

  // --- State record ---
  BITMAPINFO m_bmi{};
  std::int16_t m_nWidth = 0;
  std::int16_t m_nHeight = 0;
  HDC m_hdcWinG = nullptr;
  BYTE* m_pBits = nullptr;
  HBITMAP m_hbmOld = nullptr;
  CClientDC* m_pClientDC = nullptr;
  CIdentityPalette m_palette;
  std::int16_t m_nNumStars = 0;
  std::int16_t m_nBurstStars = 0;
  std::int16_t m_nType = 0;
  std::int16_t m_nStars = 0;
  std::int16_t m_nMaxSpeed = 0;
  std::int16_t m_bSound = 0;
  std::int16_t m_bProtect = 0;
  CSprite* m_pChars[kMaxChars] = {};
  CSprite* m_pBursts[kMaxBursts] = {};
  CSprite* m_pBanner = nullptr;
  CSprite* m_pStars[kMaxStars] = {};
  CDibImage m_imgBackground;
  CPtrArray m_framesChar;
  CPtrArray m_framesBanner;
  CPtrArray m_framesStar;
  CPtrArray m_framesBurst;
  std::int16_t m_cxClient = 0;
  std::int16_t m_cyClient = 0;
  std::int16_t m_xOffset = 0;
  std::int16_t m_yOffset = 0;
  std::int16_t m_nChars = 0;
  std::int16_t m_nDirStep = 0;
  std::int16_t m_nDelay = 0;
  UINT m_nTimerID = 0;
  std::int16_t m_bSized = 0;
  POINT m_ptLastMouse{};

 private:
  // Whether every sprite has restored all it drew, so that each can say what of it changed.
  BOOL m_bChangesTracked = TRUE;
  std::vector<RECT> m_changedParts;  // one sprite's, kept for its room
  std::vector<RowsCopy> m_erases;    // a step's erases, kept for their room
  std::vector<CSpriteBase*> m_draws;  // a step's sprites in drawing order, likewise

 protected:
  const MessageMapBase* GetMessageMap() const override;

 private:
  // Loads one picture into a new holder; records the failure and returns null when it does not load.
  CDibImage* LoadImage(int resourceId);
  // Finds, loads and locks one sound; FALSE (with the failure recorded) when any step fails.
  BOOL LoadSound(int resourceId, HRSRC& hrsrc, HGLOBAL& hSound, void*& pSound);
  void ReleaseSounds();
  void PlaceSprites();
  void Fail(std::string what);

  std::string m_strSetupError;
};
