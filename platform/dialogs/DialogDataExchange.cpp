/*
 * Carries out the steps a dialog's DoDataExchange lists, in the direction set by
 * m_bSaveAndValidate. Each DDX step prepares its control, which becomes the target of a later
 * refusal, so a DDV check must directly follow the DDX of its value. The first Fail shows its
 * message and turns the remaining steps into no-ops, and UpdateData reports it.
 */
#include "platform/dialogs/DialogDataExchange.h"

#include <string>

#include "platform/DataExchange.h"
#include "platform/MessageBox.h"
#include "platform/dialogs/Dialog.h"

HWND CDataExchange::PrepareCtrl(int id) {
  m_lastControl = ::GetDlgItem(m_pDlgWnd->m_hWnd, id);
  m_lastIsEdit = false;
  return m_lastControl;
}

HWND CDataExchange::PrepareEditCtrl(int id) {
  HWND control = PrepareCtrl(id);
  m_lastIsEdit = true;
  return control;
}

void CDataExchange::Fail(const char* message) {
  // One exchange shows at most one message.
  if (m_failed) return;
  m_failed = true;
  AfxMessageBox(message, MB_OK | MB_ICONEXCLAMATION);
  // The message box ran meanwhile, so the control may be gone.
  if (!IsWindow(m_lastControl)) return;
  // GotoDlgCtrl selects an edit's whole text.
  if (CWnd* control = CWnd::FromHandlePermanent(m_lastControl)) m_pDlgWnd->GotoDlgCtrl(control);
}

namespace {

// On a refusal the field keeps its old value, though fields of earlier steps are already stored.
template <class Unsigned>
void ExchangeUnsigned(CDataExchange* dx, int id, Unsigned& value) {
  if (dx->Failed()) return;
  HWND control = dx->PrepareEditCtrl(id);
  if (!dx->m_bSaveAndValidate) {
    ::SetWindowText(control, std::to_string(value).c_str());
    return;
  }
  const DdxResult<unsigned> parsed = ParseUIntText(WindowTitle(control));
  if (!parsed.ok()) {
    dx->Fail(parsed.message().c_str());
    return;
  }
  value = static_cast<Unsigned>(parsed.value());
}

template <class Flag>
void ExchangeCheck(CDataExchange* dx, int id, Flag& value) {
  if (dx->Failed()) return;
  dx->PrepareCtrl(id);
  if (dx->m_bSaveAndValidate) {
    value = static_cast<Flag>(dx->m_pDlgWnd->IsDlgButtonChecked(id));
    return;
  }
  // A field of 5 is itself reset to 0 before the box is set, while 2 is passed on as it is.
  if (value < 0 || value > 2) value = 0;
  dx->m_pDlgWnd->CheckDlgButton(id, static_cast<UINT>(value));
}

}  // namespace

void DDX_Text(CDataExchange* dx, int id, UINT& value) { ExchangeUnsigned(dx, id, value); }
void DDX_Text(CDataExchange* dx, int id, std::uint16_t& value) { ExchangeUnsigned(dx, id, value); }

void DDX_Text(CDataExchange* dx, int id, CString& value) {
  if (dx->Failed()) return;
  HWND control = dx->PrepareEditCtrl(id);
  if (dx->m_bSaveAndValidate) {
    value = CString(WindowTitle(control));
  } else {
    ::SetWindowText(control, value.c_str());
  }
}

void DDV_MinMaxUInt(CDataExchange* dx, UINT value, UINT minValue, UINT maxValue) {
  // Nothing is checked when filling, so an out-of-range field is still shown.
  if (dx->Failed() || !dx->m_bSaveAndValidate) return;
  if (auto refusal = CheckMinMaxUInt(value, minValue, maxValue)) dx->Fail(refusal->c_str());
}

void DDV_MaxChars(CDataExchange* dx, const CString& value, int maxChars) {
  if (dx->Failed() || !dx->m_bSaveAndValidate) return;
  if (auto refusal = CheckMaxChars(value.str(), maxChars)) dx->Fail(refusal->c_str());
}

void DDX_Check(CDataExchange* dx, int id, int& value) { ExchangeCheck(dx, id, value); }
void DDX_Check(CDataExchange* dx, int id, std::int16_t& value) { ExchangeCheck(dx, id, value); }
