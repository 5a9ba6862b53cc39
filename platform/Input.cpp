// Input from the backend becomes messages: keys to the focus window (the
// active window when nothing has the focus), the mouse to the window under
// the pointer or the capture window. Disabled windows take no input.
#include "platform/Backend.h"
#include "platform/Messages.h"
#include "platform/Screen.h"
#include "platform/Timers.h"
#include "platform/Window.h"
#include "platform/WindowManager.h"

using wm::Manager;
using wm::WindowState;

namespace {

constexpr DWORD kAltContext = 1u << 29;
constexpr DWORD kPreviousDown = 1u << 30;
constexpr DWORD kReleasing = 1u << 31;

UINT ButtonFlag(int button) {
  switch (button) {
    case 0: return MK_LBUTTON;
    case 1: return MK_MBUTTON;
    default: return MK_RBUTTON;
  }
}

UINT ButtonMessage(int button, bool down) {
  switch (button) {
    case 0: return down ? WM_LBUTTONDOWN : WM_LBUTTONUP;
    case 1: return down ? WM_MBUTTONDOWN : WM_MBUTTONUP;
    default: return down ? WM_RBUTTONDOWN : WM_RBUTTONUP;
  }
}

bool TakesInput(HWND h) {
  const WindowState* w = Manager().Find(h);
  return w && Manager().ReallyEnabled(*w) && Manager().ReallyEnabled(*Manager().Find(Manager().Root(h)));
}

void RouteKey(const InputEvent& e, std::vector<MSG>& out) {
  wm::WindowManager& m = Manager();
  if (e.kind != InputEvent::Kind::Char) {
    const bool down = e.kind == InputEvent::Kind::KeyDown;
    m.shiftDown = e.vk == VK_SHIFT ? down : e.shift;
    m.ctrlDown = e.vk == VK_CONTROL ? down : e.ctrl;
  }
  const bool noFocus = m.focus == nullptr;
  HWND target = noFocus ? m.active : m.focus;
  if (e.kind == InputEvent::Kind::Char && m.charTarget) {
    // A character belongs to the key that typed it; if that window can no longer take it, it is dropped.
    target = m.charTarget;
    if (!IsWindow(target)) return;
  }
  const bool fromAltKey = e.kind == InputEvent::Kind::Char && m.charTarget && m.charFromAltKey;
  if (e.kind == InputEvent::Kind::KeyUp) m.charTarget = nullptr;
  if (!target || !TakesInput(target)) return;
  if (e.kind == InputEvent::Kind::KeyDown) {
    m.charTarget = target;
    m.charFromAltKey = e.alt && !e.ctrl;
  }
  // With nothing focused, keys reach the active window as system keys, as with Alt.
  const bool sys = e.alt || noFocus || e.vk == VK_MENU;
  UINT message = 0;
  WPARAM wParam = e.vk;
  DWORD lParam = 1 | (e.alt ? kAltContext : 0);
  switch (e.kind) {
    case InputEvent::Kind::KeyDown: message = sys ? WM_SYSKEYDOWN : WM_KEYDOWN; break;
    case InputEvent::Kind::KeyUp:
      message = sys ? WM_SYSKEYUP : WM_KEYUP;
      lParam |= kPreviousDown | kReleasing;
      break;
    default:
      message = e.alt || fromAltKey ? WM_SYSCHAR : WM_CHAR;
      wParam = e.ch;
      break;
  }
  out.push_back(MSG{target, message, wParam, static_cast<LPARAM>(lParam), GetTickCount(), m.pointer});
}

void RouteMouse(const InputEvent& e, std::vector<MSG>& out) {
  wm::WindowManager& m = Manager();
  const POINT p{static_cast<std::int16_t>(e.x), static_cast<std::int16_t>(e.y)};
  m.pointer = p;
  UINT message = WM_MOUSEMOVE;
  if (e.kind == InputEvent::Kind::ButtonDown) {
    m.buttons |= ButtonFlag(e.button);
    message = ButtonMessage(e.button, true);
  } else if (e.kind == InputEvent::Kind::ButtonUp) {
    m.buttons &= ~ButtonFlag(e.button);
    message = ButtonMessage(e.button, false);
  }
  HWND target = m.capture;
  if (!target) {
    target = WindowFromPoint(p);
    // A disabled control passes the mouse to its parent; a disabled top-level window swallows it.
    while (target && !Manager().Find(target)->enabled && Manager().Find(target)->IsChild()) {
      target = Manager().Find(target)->parent;
    }
    if (!target || !TakesInput(target)) return;
    m.underPointer = target;
    SendMessage(target, WM_SETCURSOR, reinterpret_cast<WPARAM>(target), MAKELPARAM(HTCLIENT, static_cast<WORD>(message)));
    if (!IsWindow(target)) return;
    if (e.kind == InputEvent::Kind::ButtonDown && m.Root(target) != m.active) {
      wm::Activate(m.Root(target), true);
      if (!IsWindow(target)) return;
    }
  }
  POINT client = p;
  ScreenToClient(target, &client);
  out.push_back(MSG{target, message, m.buttons,
                    MAKELPARAM(static_cast<WORD>(client.x), static_cast<WORD>(client.y)), GetTickCount(), p});
}

// The desktop's close of a window is the system-menu close of its top-level
// window: a dialog cancels, and the window's own handler decides the rest. A
// disabled window takes it no more than a key.
void RouteClose(const InputEvent& e, std::vector<MSG>& out) {
  wm::WindowManager& m = Manager();
  HWND target = e.window && IsWindow(e.window) ? m.Root(e.window) : m.active;
  if (!target || !TakesInput(target)) return;
  out.push_back(MSG{target, WM_SYSCOMMAND, SC_CLOSE, 0, GetTickCount(), m.pointer});
}

}  // namespace

bool wm::RouteNextInput(std::vector<MSG>& out) {
  InputEvent e;
  if (!HasBackend() || !TheBackend().PollEvent(e)) return false;
  switch (e.kind) {
    case InputEvent::Kind::KeyDown:
    case InputEvent::Kind::KeyUp:
    case InputEvent::Kind::Char: RouteKey(e, out); break;
    case InputEvent::Kind::MouseMove:
    case InputEvent::Kind::ButtonDown:
    case InputEvent::Kind::ButtonUp: RouteMouse(e, out); break;
    case InputEvent::Kind::AppDeactivated: AppActivation(false); break;
    case InputEvent::Kind::AppActivated: AppActivation(true); break;
    case InputEvent::Kind::Expose:
      if (HasScreen()) TheScreen().MarkAllDirty();
      break;
    case InputEvent::Kind::Close: RouteClose(e, out); break;
    case InputEvent::Kind::Quit: PostQuitMessage(0); break;
  }
  return true;
}

void wm::UpdateCursorForPointer() {
  wm::WindowManager& m = Manager();
  if (m.pointer.x < 0 && m.pointer.y < 0) return;
  HWND target = m.capture ? m.capture : WindowFromPoint(m.pointer);
  if (!target || target == m.underPointer || !TakesInput(target)) return;
  m.underPointer = target;
  SendMessage(target, WM_SETCURSOR, reinterpret_cast<WPARAM>(target), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
}

std::int16_t GetKeyState(int vk) {
  const wm::WindowManager& m = Manager();
  const bool down =
      (vk == static_cast<int>(VK_SHIFT) && m.shiftDown) || (vk == static_cast<int>(VK_CONTROL) && m.ctrlDown);
  return down ? std::int16_t{-128} : std::int16_t{0};
}
