// The dialog manager's keyboard interface: Tab and Shift+Tab over the tab
// stops, arrow keys inside a group, Enter for the default button, Escape
// for Cancel, and '&' mnemonics (Alt+letter, or the letter alone where no
// edit takes it). Disabled and hidden controls are skipped.
#include <cctype>

#include "platform/Messages.h"
#include "platform/dialogs/Dialog.h"
#include "platform/dialogs/DialogControl.h"
#include "platform/dialogs/Mnemonic.h"

namespace {
using Kind = CDialogControl::Kind;
}

// Returning true reports the message as used up; false leaves it to others. An edit control keeps
// its arrow keys and plain characters, which is why the kind of the focused control is worked out
// first.
bool CDialog::HandleDialogKey(HWND from, UINT message, UINT key) {
  CDialogControl* focus = ControlOf(from);
  const bool inEdit = focus && focus->GetKind() == Kind::Edit;
  if (message == WM_KEYDOWN || message == WM_SYSKEYDOWN) {
    switch (key) {
      // GetKeyState is negative while a key is held, so a result of zero or more means Shift is up
      // and focus moves forward.
      case VK_TAB: MoveFocus(GetKeyState(VK_SHIFT) >= 0); return true;
      case VK_RETURN:
        // A default button that is disabled or hidden still swallows Enter; IDOK is sent just when
        // there is no current default button.
        if (CDialogControl* button = CurrentDefaultButton()) {
          if (button->Reachable()) button->Activate();
        } else {
          SendMessage(WM_COMMAND, IDOK, 0);
        }
        return true;
      case VK_ESCAPE: SendMessage(WM_COMMAND, IDCANCEL, 0); return true;
      case VK_LEFT:
      case VK_UP:
      case VK_RIGHT:
      case VK_DOWN:
        // The caret needs the arrows inside an edit. The null test also guards the dereference of
        // focus below.
        if (!focus || inEdit) return false;
        MoveInGroup(*focus, key == VK_RIGHT || key == VK_DOWN);
        return true;
      default:
        // Virtual key codes of letters and digits equal their uppercase ASCII characters, so the
        // key can serve as the mnemonic. The key counts as handled even when no label matches.
        if (message == WM_SYSKEYDOWN && std::isalnum(static_cast<int>(key))) {
          Mnemonic(from, static_cast<char>(std::toupper(static_cast<int>(key))));
          return true;
        }
        return false;
    }
  }
  if (message == WM_SYSCHAR) return true;  // mnemonics were taken from the key itself
  if (message == WM_CHAR) {
    if (key == '\t' || key == '\r' || key == '\n' || key == 0x1B) return true;  // handled as keys
    // Without Alt the result of the search is passed on, so an unmatched character stays
    // unhandled.
    if (!inEdit && key > ' ' && key < 0x80) return Mnemonic(from, static_cast<char>(std::toupper(static_cast<int>(key))));
  }
  return false;
}

void CDialog::MoveFocus(bool forward) {
  const int n = static_cast<int>(m_controls.size());
  if (n == 0) return;
  int at = -1;
  for (int i = 0; i < n; ++i) {
    if (m_controls[static_cast<std::size_t>(i)]->m_hWnd == ::GetFocus()) at = i;
  }
  // With no control focused, the start is chosen so that the first step lands on index 0 going
  // forward or n - 1 going back.
  if (at < 0) at = forward ? n - 1 : 0;
  for (int step = 1; step <= n; ++step) {
    // The remainder of a negative number is negative in C++, hence the added n: from 0 back one
    // step with n = 5 gives -1, then 4. Step n comes back to the start.
    const int i = ((at + (forward ? step : -step)) % n + n) % n;
    CDialogControl* c = m_controls[static_cast<std::size_t>(i)].get();
    if (c->TakesFocus() && c->IsTabStop() && c->Reachable()) {
      GotoDlgCtrl(c);
      return;
    }
  }
}

void CDialog::MoveInGroup(CDialogControl& from, bool forward) {
  std::vector<CDialogControl*> members;
  // The whole group, whatever kind its members are.
  auto it = m_controls.begin();
  while (it != m_controls.end() && it->get() != &from) ++it;
  if (it == m_controls.end()) return;
  auto begin = it;
  while (begin != m_controls.begin() && !(*begin)->StartsGroup()) --begin;
  // The forward scan begins after the control itself, because that control may be the one that
  // starts the group.
  auto end = it + 1;
  while (end != m_controls.end() && !(*end)->StartsGroup()) ++end;
  int at = 0;
  for (auto c = begin; c != end; ++c) {
    if (c->get() == &from) at = static_cast<int>(members.size());
    // The starting control joins the list even if it can't take focus now, so that its index stays
    // valid for the step below.
    if ((c->get() == &from) || ((*c)->TakesFocus() && (*c)->Reachable())) members.push_back(c->get());
  }
  const int n = static_cast<int>(members.size());
  if (n < 2) return;
  CDialogControl* next = members[static_cast<std::size_t>(((at + (forward ? 1 : -1)) % n + n) % n)];
  GotoDlgCtrl(next);
  // Arrowing onto a radio button also selects it; other kinds just receive focus.
  if (next->GetKind() == Kind::RadioButton) next->Activate();
}

// The search begins after the control the key came from and wraps round to it last, so repeated
// presses cycle through controls that share a letter. An unknown window leaves at = -1, and the
// search then starts at index 0.
bool CDialog::Mnemonic(HWND from, char key) {
  const int n = static_cast<int>(m_controls.size());
  int at = -1;
  for (int i = 0; i < n; ++i) {
    if (m_controls[static_cast<std::size_t>(i)]->m_hWnd == from) at = i;
  }
  for (int step = 1; step <= n; ++step) {
    const int i = (at + step + n) % n;
    CDialogControl* c = m_controls[static_cast<std::size_t>(i)].get();
    if (!c->Reachable() || MnemonicKey(c->Label()) != key) continue;
    if (!c->TakesFocus()) {
      // A label's mnemonic moves to the control after it.
      for (int k = 1; k < n; ++k) {
        CDialogControl* next = m_controls[static_cast<std::size_t>((i + k) % n)].get();
        if (next->TakesFocus() && next->Reachable()) {
          GotoDlgCtrl(next);
          return true;
        }
      }
      // The label matched, so the key is used up even if no control could take the focus.
      return true;
    }
    GotoDlgCtrl(c);
    c->Activate();
    return true;
  }
  return false;
}
