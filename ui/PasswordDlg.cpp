/*
 * Asks for the password and ends with OK only when the scrambled entry equals the stored scrambled
 * text. The constructor loads that text, OnInitDialog sets a deadline and starts a timer, and
 * OnTimer cancels the dialog once the deadline has passed. A wrong entry clears the field but does
 * not extend the deadline.
 */
#include "ui/PasswordDlg.h"

#include "platform/MessageBox.h"
#include "platform/SystemServices.h"
#include "platform/Timers.h"
#include "platform/dialogs/DialogDataExchange.h"
#include "res/ResourceIds.h"
#include "ui/DialogIds.h"
#include "ui/PasswordLimits.h"
#include "ui/PasswordScrambler.h"
#include "ui/ProfileAccess.h"

CString g_strStoredPassword;
CString g_strTypedPassword;

CPasswordDlg::CPasswordDlg(CWnd* pParent) : CDialog(kDialogPassword, pParent) {
  g_strStoredPassword = ReadProfileString(settings::kPassword);
}

const MessageMapBase* CPasswordDlg::GetMessageMap() const {
  using Map = MessageMap<CPasswordDlg>;
  static const Map map(CDialog::GetMessageMap(), {Map::On<WM_TIMER>(&CPasswordDlg::OnTimer)});
  return &map;
}

void CPasswordDlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Text(pDX, ids::kPasswordEdit, m_strPassword);
  DDV_MaxChars(pDX, m_strPassword, kPasswordExchangeLimit);
}

BOOL CPasswordDlg::OnInitDialog() {
  CenterWindow();
  // The zeros are ignored because of the no-size and no-move flags; the call only shows the prompt
  // and puts it among the topmost windows.
  SetWindowPos(HWND_TOPMOST, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_SHOWWINDOW);
  if (CWnd* edit = GetDlgItem(ids::kPasswordEdit)) edit->SetFocus();
  m_dwNow = GetTickCount();
  m_dwDeadline = m_dwNow + kTimeoutMs;
  m_nTimerID = ids::kDialogTimer;
  SetTimer(m_nTimerID, 1, nullptr);
  CDialog::OnInitDialog();
  return TRUE;
}

void CPasswordDlg::OnTimer(UINT nIDEvent) {
  m_dwNow = GetTickCount();
  // Opened at tick 100000, the prompt has its deadline at 108000 and is cancelled by the first
  // timer message that reads 108001 or later.
  if (m_dwNow > m_dwDeadline) {
    KillTimer(m_nTimerID);
    EndDialog(IDCANCEL);
  }
  CDialog::OnTimer(nIDEvent);
}

void CPasswordDlg::OnOK() {
  char typed[kPasswordBufferSize] = {};
  GetDlgItemText(ids::kPasswordEdit, typed, sizeof typed);
  ScramblePassword(typed);
  g_strTypedPassword = typed;
  if (!(g_strStoredPassword == g_strTypedPassword)) {
    MessageBeep(0);
    AfxMessageBox("The password you typed is not correct. Try typing it again.");
    SetDlgItemText(ids::kPasswordEdit, "");
    if (CWnd* edit = GetDlgItem(ids::kPasswordEdit)) edit->SetFocus();
    return;
  }
  // Stopped before closing, so that a late tick cannot end the accepted prompt with IDCANCEL.
  KillTimer(m_nTimerID);
  CDialog::OnOK();
}
