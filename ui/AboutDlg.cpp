/*
 * Shows the About dialog, centred after the base class's initialisation.
 */
#include "ui/AboutDlg.h"

#include "res/ResourceIds.h"

CAboutDlg::CAboutDlg(CWnd* pParent) : CDialog(kDialogAbout, pParent) {}

BOOL CAboutDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  CenterWindow();
  return TRUE;
}
