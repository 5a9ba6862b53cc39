#include "app/ConfigureMode.h"

#include "platform/Messages.h"
#include "platform/WinApp.h"
#include "ui/ConfigDlg.h"

int RunConfigureMode(CWinApp& app) {
  CConfigDlg dialog(nullptr);
  app.m_pMainWnd = &dialog;
  const int result = dialog.DoModal();
  if (app.m_pMainWnd == &dialog) app.m_pMainWnd = nullptr;
  // A quit request left in the queue would end the save step's message box
  // at once, before anyone saw it: it is taken out and made again afterwards.
  MSG quit{};
  int status = PeekMessage(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE) ? static_cast<int>(quit.wParam) : 0;
  if (result == IDOK && !dialog.SaveSettings()) status = kSettingsNotWrittenStatus;
  PostQuitMessage(status);
  return result;
}
