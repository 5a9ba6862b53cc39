/*
 * Turns keyboard and mouse input on a button into a pressed look and, on release, into a
 * WM_COMMAND to the dialog. OnKey and OnMouse change m_pressed through SetPressed, which redraws,
 * and both end in Activate, which updates check marks before it notifies the dialog. As that
 * notification may end the dialog, Activate has to be the last step of each handler.
 */
#include "platform/dialogs/ButtonControl.h"

#include "platform/Messages.h"
#include "platform/dialogs/ControlPainter.h"
#include "platform/dialogs/Dialog.h"

CButtonControl::CButtonControl(CDialog& dialog, const DialogItemTemplate& item)
    : CDialogControl(dialog, KindOf(item.style), item) {}

CDialogControl::Kind CButtonControl::KindOf(DWORD style) {
  // The low four bits hold the button type; BS_DEFPUSHBUTTON has no case of its own and becomes a
  // push button.
  switch (style & 0x0F) {
    case BS_AUTOCHECKBOX: return Kind::CheckBox;
    case BS_AUTORADIOBUTTON: return Kind::RadioButton;
    case BS_GROUPBOX: return Kind::GroupBox;
    default: return Kind::PushButton;
  }
}

void CButtonControl::Paint(Canvas8& canvas, const RECT& r, const ControlPainter& painter, bool focused) {
  const bool enabled = IsWindowEnabled() != FALSE;
  const std::string label = Label();
  switch (GetKind()) {
    case Kind::PushButton:
      painter.PushButton(canvas, r, label,
                         ButtonLook{enabled, focused, Dialog().CurrentDefaultButton() == this, m_pressed});
      break;
    case Kind::CheckBox: painter.CheckBox(canvas, r, label, m_checked, ControlLook{enabled, focused}); break;
    case Kind::RadioButton: painter.RadioButton(canvas, r, label, m_checked, ControlLook{enabled, focused}); break;
    default: painter.GroupBox(canvas, r, label, enabled); break;
  }
}

void CButtonControl::SetCheck(UINT check) {
  const bool checked = check != 0;
  if (checked == m_checked) return;
  m_checked = checked;
  Redraw();
}

void CButtonControl::SetPressed(bool pressed) {
  if (pressed == m_pressed) return;
  m_pressed = pressed;
  Redraw();
}

void CButtonControl::Activate() {
  if (GetKind() == Kind::GroupBox || !IsWindowEnabled()) return;
  if (GetKind() == Kind::CheckBox) {
    SetCheck(m_checked ? 0 : 1);
  } else if (GetKind() == Kind::RadioButton) {
    // Every member of the group gets its state, so choosing one button clears the others; SetCheck
    // redraws only those that change.
    for (CDialogControl* other : Dialog().GroupOf(*this)) other->SetCheck(other == this ? 1 : 0);
  }
  // The handler may end the dialog: nothing of this object is used after it.
  ::SendMessage(Dialog().m_hWnd, WM_COMMAND, static_cast<WPARAM>(GetDlgCtrlID()), reinterpret_cast<LPARAM>(m_hWnd));
}

bool CButtonControl::OnKey(UINT message, UINT key) {
  // VK_SPACE and ' ' are both 0x20, so any other key returns false here, and a group box returns
  // true only for the space's WM_CHAR.
  if (key != VK_SPACE || GetKind() == Kind::GroupBox) return message == WM_CHAR && key == ' ';
  if (message == WM_KEYDOWN) {
    SetPressed(true);
    return true;
  }
  // Without a press before it, for instance after the focus was lost in between, the release
  // activates nothing.
  if (message == WM_KEYUP && m_pressed) {
    SetPressed(false);
    Activate();
    return true;
  }
  return message == WM_CHAR;
}

void CButtonControl::OnMouse(UINT message, POINT p) {
  if (GetKind() == Kind::GroupBox) return;
  RECT client;
  GetClientRect(&client);
  const bool inside = PtInRect(client, p) != FALSE;
  if (message == WM_LBUTTONDOWN) {
    Dialog().GotoDlgCtrl(this);
    SetCapture();
    m_tracking = true;
    SetPressed(true);
  } else if (message == WM_MOUSEMOVE && m_tracking) {
    // Dragging off the button raises it and dragging back presses it again; only a release inside
    // activates.
    SetPressed(inside);
  } else if (message == WM_LBUTTONUP && m_tracking) {
    m_tracking = false;
    ReleaseCapture();
    SetPressed(false);
    if (inside) Activate();
  }
}

void CButtonControl::OnFocusChange(bool gained) {
  if (!gained) {
    // Losing the focus cancels a press under way, so a later release does nothing.
    m_tracking = false;
    SetPressed(false);
  }
  // Which push button is the default may have changed with the focus.
  if (CDialogControl* def = Dialog().CurrentDefaultButton(); def && def != this) Redraw();
}
