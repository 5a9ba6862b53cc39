#include "app/ConfigureMode.h"

#include "platform/WinApp.h"
#include "ui/ConfigDlg.h"

int RunConfigureMode(CWinApp& app) {
  CConfigDlg dialog(nullptr);
  app.m_pMainWnd = &dialog;
  const int result = dialog.DoModal();
  if (app.m_pMainWnd == &dialog) app.m_pMainWnd = nullptr;
  if (result == IDOK) dialog.SaveSettings();
  return result;
}
