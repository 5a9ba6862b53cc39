/*
 * Applies the settings file name and dialog colours first, then picks a mode from the command line
 * and calls the matching callback given to SetModes. Only a saver window that was really created
 * yields TRUE; the configuration dialog has already finished when FALSE is returned.
 */
#include "app/SaverApp.h"

#include "app/CommandLine.h"
#include "app/Settings.h"
#include "platform/Messages.h"

BOOL CSaverApp::InitInstance() {
  m_pszProfileName = settings::kFileName;
  SetDialogBkColor(RGB(192, 192, 192), RGB(0, 0, 0));

  switch (ModeFromCommandLine(m_lpCmdLine)) {
    case SaverMode::Configure:
      // One configuration dialog at a time, whichever instance opened it.
      if (::FindWindow(nullptr, kConfigureTitle)) return FALSE;
      if (m_runConfiguration) m_runConfiguration(*this);
      m_pMainWnd = nullptr;
      return FALSE;
    case SaverMode::Run: {
      CWnd* frame = m_createSaverWindow ? m_createSaverWindow() : nullptr;
      if (!frame) return FALSE;
      if (!frame->m_hWnd) {
        delete frame;  // its window could not be created: nothing to show, nothing will delete it
        return FALSE;
      }
      m_pMainWnd = frame;
      frame->ShowWindow(SW_SHOWMAXIMIZED);
      frame->UpdateWindow();
      return TRUE;
    }
    case SaverMode::None:
      break;
  }
  return FALSE;
}

void CSaverApp::OnAppExit() {
  // Sent, not posted, so the close is handled before this returns; without a live window nothing
  // happens.
  if (m_pMainWnd && m_pMainWnd->m_hWnd) ::SendMessage(m_pMainWnd->m_hWnd, WM_CLOSE, 0, 0);
}

const MessageMapBase* CSaverApp::GetMessageMap() const {
  using Map = MessageMap<CSaverApp>;
  static const Map map(CWinApp::GetMessageMap(), {Map::Command(ID_APP_EXIT, &CSaverApp::OnAppExit)});
  return &map;
}
