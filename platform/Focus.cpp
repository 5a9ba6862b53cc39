// Focus, activation (within the program and against other applications),
// enabling and mouse capture.
#include "platform/Messages.h"
#include "platform/Window.h"
#include "platform/WindowManager.h"

using wm::Manager;
using wm::WindowState;

namespace {

// Null counts as unusable, so the result of Find can be passed straight in.
bool Usable(const WindowState* w) { return w && w->visible && w->enabled && !w->destroying; }

void SendToTopLevel(UINT message, WPARAM wParam, LPARAM lParam) {
  // A copy, because a handler may create, destroy or reorder top-level windows during the loop;
  // IsWindow then skips those already gone.
  const std::vector<HWND> list = Manager().topLevel;
  for (HWND h : list) {
    if (IsWindow(h)) SendMessage(h, message, wParam, lParam);
  }
}

// Who becomes active when `leaving` goes: its owner, else the top-most usable window.
HWND NextActive(HWND leaving) {
  wm::WindowManager& m = Manager();
  const WindowState* w = m.Find(leaving);
  if (w && Usable(m.Find(w->owner))) return w->owner;
  for (HWND h : m.topLevel) {
    if (h != leaving && Usable(m.Find(h)) && !wm::IsSelfOrDescendant(h, leaving)) return h;
  }
  return nullptr;
}

void KillFocusIn(HWND subtree) {
  wm::WindowManager& m = Manager();
  if (m.focus && wm::IsSelfOrDescendant(m.focus, subtree)) SetFocus(nullptr);
}

// Moves activation in a fixed order: the old window is asked and told, m.active changes, the
// program is marked active if it was not, then the new window is told. Any message may run code
// that destroys either window, hence the repeated Find calls. `force` overrides a refusal and is
// used when the active window is being hidden or destroyed.
void ActivateImpl(HWND window, bool byMouse, bool force) {
  wm::WindowManager& m = Manager();
  if (window == m.active) return;
  const HWND old = m.active;
  if (old && m.Find(old)) {
    const LRESULT allowed = SendMessage(old, WM_NCACTIVATE, FALSE, 0);
    // A live window may refuse to give up activation; one that is going away may not.
    if (!allowed && !force && Usable(m.Find(old))) return;
    if (m.Find(old)) SendMessage(old, WM_ACTIVATE, WA_INACTIVE, reinterpret_cast<LPARAM>(window));
  }
  // Set before the new window hears of it, so a SetFocus from its WM_ACTIVATE handler finds its
  // root already active and starts no second activation.
  m.active = window;
  // The target may have been destroyed by the old window's handlers; the program then has no
  // active window and no focus.
  if (!window || !m.Find(window)) {
    m.active = nullptr;
    if (m.focus) SetFocus(nullptr);
    return;
  }
  if (!m.appActive) {
    m.appActive = true;
    SendToTopLevel(WM_ACTIVATEAPP, TRUE, 0);
  }
  m.BringToTop(window);
  m.NotifyBackend();
  if (!m.Find(window)) return;
  SendMessage(window, WM_NCACTIVATE, TRUE, 0);
  if (m.Find(window)) {
    SendMessage(window, WM_ACTIVATE, byMouse ? WA_CLICKACTIVE : WA_ACTIVE, reinterpret_cast<LPARAM>(old));
  }
}

}  // namespace

void wm::Activate(HWND window, bool byMouse) { ActivateImpl(window, byMouse, false); }

void wm::OnWindowHidden(HWND window) {
  wm::WindowManager& m = Manager();
  KillFocusIn(window);
  // Forced, since a window that is going out of sight cannot keep activation by refusing.
  if (m.active == window) ActivateImpl(NextActive(window), false, true);
}

void wm::OnWindowDestroying(HWND window) {
  wm::WindowManager& m = Manager();
  KillFocusIn(window);
  if (m.active == window) ActivateImpl(NextActive(window), false, true);
  // Otherwise a later return to the program would start from a dead handle.
  if (m.lastActive == window) m.lastActive = nullptr;
}

void wm::AppActivation(bool active) {
  wm::WindowManager& m = Manager();
  if (active == m.appActive) return;
  if (!active) {
    const HWND a = m.active;
    bool released = true;
    if (a) {
      // A window destroyed while handling the message counts as released. One that refuses stays
      // active and keeps the focus, though the program as a whole still becomes inactive.
      released = SendMessage(a, WM_NCACTIVATE, FALSE, 0) != 0 || !m.Find(a);
      if (released && m.Find(a)) SendMessage(a, WM_ACTIVATE, WA_INACTIVE, 0);
      if (released) {
        m.lastActive = a;
        // Cleared here so that ActivateImpl does not return early as "already active" when the
        // same window is activated again.
        m.active = nullptr;
      }
    }
    m.appActive = false;
    SendToTopLevel(WM_ACTIVATEAPP, FALSE, 0);
    if (released && m.focus) SetFocus(nullptr);
    return;
  }
  // Set before activating a window, so ActivateImpl does not send WM_ACTIVATEAPP a second time.
  m.appActive = true;
  SendToTopLevel(WM_ACTIVATEAPP, TRUE, 0);
  // If a window is still active, or a handler has just activated one, there is no target and
  // nothing more happens.
  HWND target = m.active ? nullptr : m.lastActive;
  if (!Usable(m.Find(target))) target = m.active ? nullptr : NextActive(nullptr);
  if (target) ActivateImpl(target, false, false);
}

HWND SetFocus(HWND window) {
  wm::WindowManager& m = Manager();
  if (window && !m.Find(window)) return nullptr;
  if (window == m.focus) return m.focus;
  if (window) {
    const HWND root = m.Root(window);
    if (root != m.active) ActivateImpl(root, false, false);
    // Activation runs handlers that may have destroyed the window or already given it the focus;
    // going on would send WM_SETFOCUS twice.
    if (!m.Find(window) || window == m.focus) return m.focus;
  }
  const HWND old = m.focus;
  if (old) SendMessage(old, WM_KILLFOCUS, reinterpret_cast<WPARAM>(window), 0);
  // Looked up again because the WM_KILLFOCUS handler may have destroyed the window; the focus then
  // ends up nowhere.
  m.focus = window && m.Find(window) ? window : nullptr;
  if (m.focus) SendMessage(m.focus, WM_SETFOCUS, reinterpret_cast<WPARAM>(old && m.Find(old) ? old : nullptr), 0);
  return old;
}

HWND GetFocus() { return Manager().focus; }

HWND SetActiveWindow(HWND window) {
  wm::WindowManager& m = Manager();
  const HWND old = m.active;
  const HWND root = m.Root(window);
  // A child passes activation to its root. The window active before is returned even if it refused
  // to yield.
  if (root) ActivateImpl(root, false, false);
  return old;
}

HWND GetActiveWindow() { return Manager().active; }

BOOL EnableWindow(HWND window, BOOL enable) {
  wm::WindowManager& m = Manager();
  WindowState* w = m.Find(window);
  if (!w) return FALSE;
  // The result reports the state before the call, not success: disabling an enabled window returns
  // FALSE, as does an unknown handle.
  const BOOL wasDisabled = w->enabled ? FALSE : TRUE;
  if (static_cast<bool>(enable) == w->enabled) return wasDisabled;
  // Changed before the focus is taken away, so handlers run by that already see the window as
  // disabled.
  w->enabled = enable != 0;
  if (!enable) {
    // A disabled window takes no input: it loses the focus and the capture.
    KillFocusIn(window);
    if (m.capture && wm::IsSelfOrDescendant(m.capture, window)) m.capture = nullptr;
  }
  SendMessage(window, WM_ENABLE, enable ? TRUE : FALSE, 0);
  return wasDisabled;
}

BOOL IsWindowEnabled(HWND window) {
  const WindowState* w = Manager().Find(window);
  return w && w->enabled ? TRUE : FALSE;
}

HWND SetCapture(HWND window) {
  wm::WindowManager& m = Manager();
  const HWND old = m.capture;
  // An unknown handle clears the capture instead of leaving the old holder in place.
  m.capture = m.Find(window) ? window : nullptr;
  return old;
}

BOOL ReleaseCapture() {
  Manager().capture = nullptr;
  return TRUE;
}

HWND GetCapture() { return Manager().capture; }
