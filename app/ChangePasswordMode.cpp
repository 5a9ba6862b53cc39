/*
 * Runs the change-password dialog modally as the main window, clearing the pointer before the
 * local dialog is destroyed.
 */
#include "app/ChangePasswordMode.h"

#include "app/Settings.h"
#include "ui/ChangePasswordDlg.h"

BOOL CChangePasswordApp::InitInstance() {
  m_pszProfileName = settings::kFileName;
  SetDialogBkColor(RGB(192, 192, 192), RGB(0, 0, 0));
  CChangePasswordDlg dialog(nullptr);
  m_pMainWnd = &dialog;
  dialog.DoModal();
  m_pMainWnd = nullptr;
  return FALSE;
}
