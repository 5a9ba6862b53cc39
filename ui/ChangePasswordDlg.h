// The change-password dialog: checks the old password, takes the new one
// twice and writes its scrambled form to the settings file.
#pragma once

#include "platform/dialogs/Dialog.h"

class CChangePasswordDlg : public CDialog {
 public:
  explicit CChangePasswordDlg(CWnd* pParent = nullptr);

  CString m_strOldPassword;
  CString m_strNewPassword;
  CString m_strRetypePassword;
  CString m_strStoredPassword;

  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
};
