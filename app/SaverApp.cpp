#include "app/SaverApp.h"

#include "app/Settings.h"
#include "ui/ConfigDlg.h"

StartMode StartModeOf(const char* commandLine) {
  if (!commandLine || !commandLine[0] || !commandLine[1]) return StartMode::None;
  const char c0 = commandLine[0], c1 = commandLine[1];
  const bool switchChar = c0 == '-' || c0 == '/';
  if (switchChar && c1 == 'c') return StartMode::Configure;
  if ((switchChar && (c1 == 'p' || c1 == 's')) || c1 == 'P' || c1 == 'S') return StartMode::Run;
  return StartMode::None;
}

BOOL CSaverApp::InitInstance() {
  m_pszProfileName = settings::kFileName;
  SetDialogBkColor(RGB(192, 192, 192), RGB(0, 0, 0));
  switch (StartModeOf(m_lpCmdLine)) {
    case StartMode::Configure:
      // One configuration dialog at a time, across instances.
      if (::FindWindow(nullptr, kConfigureCaption)) return FALSE;
      RunConfigure();
      return FALSE;
    case StartMode::Run: {
      CWnd* frame = CreateSaverWindow();
      if (!frame) return FALSE;
      m_pMainWnd = frame;
      frame->ShowWindow(SW_SHOWMAXIMIZED);
      frame->UpdateWindow();
      return TRUE;
    }
    case StartMode::None: break;
  }
  return FALSE;
}

void CSaverApp::RunConfigure() {
  CConfigDlg dialog(nullptr);
  m_pMainWnd = &dialog;
  const int result = dialog.DoModal();
  if (m_pMainWnd == &dialog) m_pMainWnd = nullptr;
  if (result == IDOK) dialog.SaveSettings();
}

void CSaverApp::OnAppExit() {
  if (m_pMainWnd) m_pMainWnd->SendMessage(WM_CLOSE, 0, 0);
}
