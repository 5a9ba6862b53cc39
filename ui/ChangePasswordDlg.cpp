/*
 * Replaces the stored password once the old one has been confirmed. The constructor loads the
 * stored scrambled text, and OnOK scrambles the typed old password to compare it with that. It
 * then requires two equal new entries, runs the length checks through DoDataExchange and writes
 * the new scrambled text. A refused entry leaves the dialog open.
 */
#include "ui/ChangePasswordDlg.h"

#include <string>

#include "platform/MessageBox.h"
#include "platform/dialogs/DialogDataExchange.h"
#include "res/ResourceIds.h"
#include "ui/DialogIds.h"
#include "ui/PasswordLimits.h"
#include "ui/PasswordScrambler.h"
#include "ui/ProfileAccess.h"

CChangePasswordDlg::CChangePasswordDlg(CWnd* pParent) : CDialog(kDialogChangePassword, pParent) {
  m_strStoredPassword = ReadProfileString(settings::kPassword);
}

void CChangePasswordDlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Text(pDX, ids::kOldPasswordEdit, m_strOldPassword);
  DDV_MaxChars(pDX, m_strOldPassword, kPasswordExchangeLimit);
  DDX_Text(pDX, ids::kNewPasswordEdit, m_strNewPassword);
  DDV_MaxChars(pDX, m_strNewPassword, kPasswordExchangeLimit);
  DDX_Text(pDX, ids::kRetypePasswordEdit, m_strRetypePassword);
  DDV_MaxChars(pDX, m_strRetypePassword, kPasswordExchangeLimit);
}

BOOL CChangePasswordDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  CenterWindow();
  if (m_strStoredPassword.IsEmpty()) {
    // With no stored password there is no old one to type.
    if (CWnd* edit = GetDlgItem(ids::kOldPasswordEdit)) edit->EnableWindow(FALSE);
    if (CWnd* label = GetDlgItem(ids::kOldPasswordLabel)) label->EnableWindow(FALSE);
  }
  return TRUE;
}

void CChangePasswordDlg::OnOK() {
  char oldText[kPasswordBufferSize] = {};
  char newText[kPasswordBufferSize] = {};
  char retyped[kPasswordBufferSize] = {};
  GetDlgItemText(ids::kOldPasswordEdit, oldText, sizeof oldText);
  GetDlgItemText(ids::kNewPasswordEdit, newText, sizeof newText);
  GetDlgItemText(ids::kRetypePasswordEdit, retyped, sizeof retyped);

  // Scrambles in place and leaves empty text empty, so with no stored password the disabled, empty
  // field passes the comparison.
  ScramblePassword(oldText);
  if (!(m_strStoredPassword == oldText)) {
    AfxMessageBox("The old password is not correct. Try typing it again.");
    return;
  }
  // Compared before scrambling, so entries that differ only in case are refused although they
  // would scramble alike.
  if (std::string(retyped) != newText) {
    AfxMessageBox("The new passwords do not match!");
    return;
  }
  // The length checks come before the write: a refused entry must not
  // change the stored password behind the user's back.
  if (!UpdateData(TRUE)) return;
  // An empty new password stays empty, which the next opening treats as no stored password.
  ScramblePassword(newText);
  if (!WriteProfileStringValue(settings::kPassword, newText)) AfxMessageBox(kUnableToWriteMessage);
  // The dialog closes with IDOK even after a failed write; the message is the only sign of it.
  EndDialog(IDOK);
}
