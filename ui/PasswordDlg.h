// The password prompt of the running saver: accepts the stored password
// (typed in any case) or gives up 8 seconds after it opened.
#pragma once

#include <cstdint>

#include "platform/dialogs/Dialog.h"

// The stored scrambled password, read again by every prompt, and the
// scrambled form of the last entry the prompt compared.
extern CString g_strStoredPassword;
extern CString g_strTypedPassword;

class CPasswordDlg : public CDialog {
 public:
  static constexpr DWORD kTimeoutMs = 8000;

  explicit CPasswordDlg(CWnd* pParent = nullptr);

  DWORD m_dwDeadline = 0;
  DWORD m_dwNow = 0;
  std::uint16_t m_nTimerID = 0;
  CString m_strPassword;

  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnTimer(UINT nIDEvent);

 protected:
  const MessageMapBase* GetMessageMap() const override;
};
