// Input and ending: which events end the saver, the mouse filter with its
// quiet period after a prompt, the password request and the end sequence.
#include "platform/SystemServices.h"
#include "platform/Timers.h"
#include "saver/MainFrame.h"
#include "saver/PasswordPrompt.h"
#include "saver/SaverGlobals.h"

namespace {

constexpr DWORD kQuietPeriodMs = 300;

// Looks the prompt up by its window caption, so the caption given to the dialog must stay equal to
// this constant.
bool PromptOpen() { return CWnd::FindWindow(nullptr, kPasswordPromptCaption) != nullptr; }

}  // namespace

void CMainFrame::OnKeyDown(UINT, UINT, UINT) { EndOnInput(); }
void CMainFrame::OnSysKeyDown(UINT, UINT, UINT) { EndOnInput(); }
void CMainFrame::OnLButtonDown(UINT, POINT) { EndOnInput(); }
void CMainFrame::OnLButtonUp(UINT, POINT) { EndOnInput(); }
void CMainFrame::OnMButtonDown(UINT, POINT) { EndOnInput(); }
void CMainFrame::OnRButtonDown(UINT, POINT) { EndOnInput(); }

void CMainFrame::OnMouseMove(UINT, POINT point) {
  if (InModuleMode()) return;
  // During the quiet period the reference point follows the mouse, so the comparison below finds
  // no movement.
  if (GetTickCount() < g_dwQuietUntil) m_ptLastMouse = point;
  // (-1, -1) means no reference yet: a first report at (400, 300) is only stored, a repeat of it
  // is ignored, and (401, 300) asks for the end.
  if (m_ptLastMouse == POINT{-1, -1}) {
    m_ptLastMouse = point;
    return;
  }
  if (point == m_ptLastMouse) return;
  RequestEnd();
}

// A module ends only when its daemon says so.
void CMainFrame::EndOnInput() {
  if (!InModuleMode()) RequestEnd();
}

void CMainFrame::RequestEnd() {
  if (!m_bProtect) {
    EndSaver();
    return;
  }
  std::unique_ptr<CSaverPrompt> prompt = MakePasswordPrompt();
  // The modal prompt handles messages while it is open, so input can lead back here; this keeps a
  // second prompt from opening.
  if (PromptOpen()) return;
  // With no prompt to show, the result is -1 and a protected saver keeps running.
  const int result = prompt ? prompt->DoModal() : -1;
  if (result == 1) {
    EndSaver();
    return;
  }
  g_dwQuietUntil = GetTickCount() + kQuietPeriodMs;
}

void CMainFrame::EndSaver() {
  // The timer goes first, so that no further step launches a burst with the sounds freed below.
  KillTimer(m_nTimerID);
  // A null sound stops playback, which reads straight from the resource memory about to be
  // released.
  sndPlaySound(nullptr, SND_NODEFAULT);
  if (g_hSound1) FreeResource(g_hSound1);
  if (g_hSound2) FreeResource(g_hSound2);
  g_hSound1 = g_hSound2 = nullptr;
  g_pSound1 = g_pSound2 = nullptr;
  g_hrsrcSound1 = g_hrsrcSound2 = nullptr;
  if (!InModuleMode()) {
    BOOL previous = FALSE;
    SystemParametersInfo(SPI_SCREENSAVERRUNNING, FALSE, &previous, 0);
    GrabDesktopInput(FALSE);
  }
  // What the application's exit command does: close the main window at once.
  SendMessage(WM_CLOSE);
}

BOOL CMainFrame::OnNcActivate(BOOL bActive) {
  // Returning FALSE refuses the change to inactive, except while the prompt is taking the
  // activation.
  if (!bActive && !PromptOpen()) return FALSE;
  return CFrameWnd::OnNcActivate(bActive);
}

void CMainFrame::OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized) {
  // Posted, not called, so that the activation change finishes before a prompt or the closing
  // begins.
  if (nState == WA_INACTIVE && !PromptOpen() && !InModuleMode()) PostMessage(WM_SAVER_ENDREQUEST);
  CFrameWnd::OnActivate(nState, pWndOther, bMinimized);
}

void CMainFrame::OnActivateApp(BOOL bActive, HTASK hTask) {
  if (!bActive && !InModuleMode()) PostMessage(WM_SAVER_ENDREQUEST);
  CFrameWnd::OnActivateApp(bActive, hTask);
}

LRESULT CMainFrame::OnEndRequest(WPARAM, LPARAM) {
  // Checked again on arrival, because a prompt may have opened since the message was posted.
  if (!PromptOpen()) RequestEnd();
  return 0;
}
