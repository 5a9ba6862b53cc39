// Dialog data exchange: moving values between a dialog's fields and its
// controls (DDX_*) and checking them on the way back (DDV_*). A refusal
// shows its message, puts the focus in the refused edit with its whole text
// selected, and makes every later step of the same exchange do nothing.
#pragma once

#include <cstdint>

#include "platform/Afx.h"
#include "platform/WinTypes.h"

class CDialog;

class CDataExchange {
 public:
  CDataExchange(CDialog* dialog, BOOL saveAndValidate) : m_pDlgWnd(dialog), m_bSaveAndValidate(saveAndValidate) {}

  CDialog* m_pDlgWnd;
  BOOL m_bSaveAndValidate;  // TRUE: controls to fields, with checks

  // The control the next checks are about; edits are selected on a refusal.
  HWND PrepareCtrl(int id);
  HWND PrepareEditCtrl(int id);
  // Shows the refusal, focuses the last prepared control and stops the exchange.
  void Fail(const char* message);
  bool Failed() const { return m_failed; }

 private:
  HWND m_lastControl = nullptr;
  bool m_lastIsEdit = false;
  bool m_failed = false;
};

// Unsigned numbers through the edit's text: blanks around the number are
// allowed, anything else outside 0..65535 is refused.
void DDX_Text(CDataExchange* dx, int id, UINT& value);
void DDX_Text(CDataExchange* dx, int id, std::uint16_t& value);
void DDX_Text(CDataExchange* dx, int id, CString& value);
void DDV_MinMaxUInt(CDataExchange* dx, UINT value, UINT minValue, UINT maxValue);
void DDV_MaxChars(CDataExchange* dx, const CString& value, int maxChars);
// A check box: 0 unticked, 1 ticked; when filling, a value outside 0..2 counts as 0 (and is set so).
void DDX_Check(CDataExchange* dx, int id, int& value);
void DDX_Check(CDataExchange* dx, int id, std::int16_t& value);
