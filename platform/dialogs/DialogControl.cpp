/*
 * Connects a control's child window to its dialog. Keys are offered to the dialog first and to the
 * control's OnKey only if it declines them, while mouse and focus messages go to the virtual
 * hooks. Changes of focus, enabling or text end in Redraw, which invalidates the whole dialog.
 */
#include "platform/dialogs/DialogControl.h"

#include "platform/Messages.h"
#include "platform/WindowClass.h"
#include "platform/dialogs/Dialog.h"

CDialogControl::CDialogControl(CDialog& dialog, Kind kind, const DialogItemTemplate& item)
    : m_dialog(dialog), m_kind(kind), m_item(item) {}

bool CDialogControl::Create(const RECT& r) {
  // A negative template id such as -1 becomes 0xFFFF.
  const UINT id = static_cast<UINT>(m_item.id < 0 ? 0xFFFF : m_item.id);
  return CreateEx(0, kDefaultWndClass, m_item.text.c_str(), m_item.style | WS_CHILD, r.left, r.top,
                  r.right - r.left, r.bottom - r.top, m_dialog.m_hWnd, id) != FALSE;
}

bool CDialogControl::TakesFocus() const {
  return m_kind != Kind::GroupBox && m_kind != Kind::Text && m_kind != Kind::Icon;
}

bool CDialogControl::Reachable() const { return IsWindowEnabled() && IsWindowVisible(); }

RECT CDialogControl::Rect() const {
  RECT r;
  GetWindowRect(&r);
  POINT origin{0, 0};
  ::ClientToScreen(m_dialog.m_hWnd, &origin);
  // A control at screen (130, 90) in a dialog whose client origin is (100, 50) starts at (30, 40).
  return OffsetRectBy(r, -origin.x, -origin.y);
}

void CDialogControl::Redraw() { m_dialog.RedrawControl(*this); }

LRESULT CDialogControl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_CHAR:
    case WM_SYSCHAR: {
      const HWND self = m_hWnd;
      if (m_dialog.HandleDialogKey(self, message, static_cast<UINT>(wParam))) return 0;
      // The dialog's handling of the key may have destroyed this window, so OnKey must not run
      // then.
      if (!IsWindow(self)) return 0;
      if (OnKey(message, static_cast<UINT>(wParam))) return 0;
      break;
    }
    case WM_KEYUP:
      if (OnKey(message, static_cast<UINT>(wParam))) return 0;
      break;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_MOUSEMOVE: {
      const auto v = static_cast<DWORD>(lParam);
      // The casts keep the sign: 0xFFFE is -2, a point left of or above the control.
      OnMouse(message, POINT{static_cast<std::int16_t>(LOWORD(v)), static_cast<std::int16_t>(HIWORD(v))});
      return 0;
    }
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      if (message == WM_SETFOCUS) m_dialog.NoteFocus(m_hWnd);
      OnFocusChange(message == WM_SETFOCUS);
      Redraw();
      return 0;
    case WM_ENABLE:
      Redraw();
      return 0;
    case WM_SETTEXT: {
      // The base class stores the text first, so the repaint shows the new one.
      const LRESULT r = CWnd::WindowProc(message, wParam, lParam);
      Redraw();
      return r;
    }
    case WM_ERASEBKGND:
      return TRUE;  // the dialog draws every control
    default:
      break;
  }
  return CWnd::WindowProc(message, wParam, lParam);
}
