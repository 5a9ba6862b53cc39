// Showing, hiding, moving, sizing and stacking windows, and the rectangles
// they report.
#include <algorithm>

#include "platform/Gdi.h"
#include "platform/Messages.h"
#include "platform/Screen.h"
#include "platform/Window.h"
#include "platform/WindowManager.h"

using wm::Manager;
using wm::WindowState;

namespace {

RECT ScreenRect() { return HasScreen() ? MakeRect(0, 0, TheScreen().Width(), TheScreen().Height()) : RECT{}; }

SIZE ClientSizeOf(const WindowState& w) {
  SIZE s;
  Manager().ClientSize(w.hwnd, s);
  return s;
}

// A window that has just appeared or changed size is erased at once, as it is drawn.
void EraseNow(HWND hwnd) {
  WindowState* w = Manager().Find(hwnd);
  if (!w || !w->erase) return;
  const HDC dc = GetDC(hwnd);
  const LRESULT erased = SendMessage(hwnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
  ReleaseDC(hwnd, dc);
  // The handler may have destroyed the window, hence the second lookup. When it returns zero the
  // flag stays set and the background still counts as not erased.
  if (WindowState* still = Manager().Find(hwnd); still && erased) still->erase = false;
}

void SendSize(HWND hwnd, UINT kind) {
  const WindowState* w = Manager().Find(hwnd);
  if (!w) return;
  const SIZE s = ClientSizeOf(*w);
  // Width goes in the low word and height in the high one: a client area of 300 by 200 gives
  // 0x00C8012C.
  SendMessage(hwnd, WM_SIZE, kind, MAKELPARAM(static_cast<WORD>(s.cx), static_cast<WORD>(s.cy)));
}

// The window is looked up again after WM_SHOWWINDOW because the handler may destroy it or hide it
// itself. Its screen rectangle is read only then, so that a move made by the handler is taken into
// account when the windows below are exposed.
void Hide(HWND hwnd) {
  wm::WindowManager& m = Manager();
  WindowState* w = m.Find(hwnd);
  if (!w || !w->visible) return;
  SendMessage(hwnd, WM_SHOWWINDOW, FALSE, 0);
  w = m.Find(hwnd);
  if (!w || !w->visible) return;
  const RECT r = m.WindowRectScreen(*w);
  w->visible = false;
  m.ExposeBelow(hwnd, r);
  wm::OnWindowHidden(hwnd);
}

}  // namespace

// The result tells whether the window was visible before the call, not whether the call worked.
// Messages sent on the way can destroy the window, so w is fetched again by handle after them.
BOOL ShowWindow(HWND hwnd, int command) {
  wm::WindowManager& m = Manager();
  WindowState* w = m.Find(hwnd);
  if (!w) return FALSE;
  const BOOL wasVisible = w->visible ? TRUE : FALSE;
  if (command == SW_HIDE) {
    Hide(hwnd);
  } else {
    if (!w->visible) {
      SendMessage(hwnd, WM_SHOWWINDOW, TRUE, 0);
      if (!(w = m.Find(hwnd))) return wasVisible;
      w->visible = true;
      ::InvalidateRect(hwnd, nullptr, TRUE);
    }
    bool resized = false;
    UINT sizeKind = SIZE_RESTORED;
    if (command == SW_SHOWMAXIMIZED) {
      // A child is maximized to its parent's client area, in coordinates that start at the
      // parent's client origin; a top-level window takes the whole screen.
      const RECT full = w->IsChild() ? MakeRect(0, 0, ClientSizeOf(*m.Find(w->parent)).cx,
                                                ClientSizeOf(*m.Find(w->parent)).cy)
                                     : ScreenRect();
      // Maximizing a window that is already maximized at this rectangle changes nothing, so it
      // sends no WM_SIZE.
      resized = !w->maximized || !(w->rect == full);
      w->maximized = true;
      w->rect = full;
      sizeKind = SIZE_MAXIMIZED;
      if (resized) ::InvalidateRect(hwnd, nullptr, TRUE);
    }
    const bool activate = command != SW_SHOWNA && command != SW_SHOWNOACTIVATE && !w->IsChild();
    if (activate) wm::Activate(hwnd, false);
    EraseNow(hwnd);
    if (resized) SendSize(hwnd, sizeKind);
  }
  if ((w = m.Find(hwnd)) && !w->IsChild()) m.NotifyBackend();
  wm::UpdateCursorForPointer();
  return wasVisible;
}

BOOL IsWindowVisible(HWND hwnd) {
  const WindowState* w = Manager().Find(hwnd);
  return w && Manager().ReallyVisible(*w) ? TRUE : FALSE;
}

// Position and stacking change first, then visibility, activation and erasing, and WM_SIZE is sent
// last of the size steps. Every step that runs a window procedure may destroy the window, so later
// steps find it again by handle.
BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags) {
  wm::WindowManager& m = Manager();
  WindowState* w = m.Find(hwnd);
  if (!w) return FALSE;
  // The old geometry has to be read before w->rect changes: the screen rectangle tells what to
  // expose, the client size whether WM_SIZE is due.
  const RECT oldScreen = m.WindowRectScreen(*w);
  const SIZE oldClient = ClientSizeOf(*w);
  RECT r = w->rect;
  // The move keeps the size: left 10, right 110 and x = 50 shift by 40 to 50 and 150. Sizing then
  // measures from the moved corner.
  if (!(flags & SWP_NOMOVE)) r = OffsetRectBy(r, x - r.left, y - r.top);
  if (!(flags & SWP_NOSIZE)) r = MakeRect(r.left, r.top, r.left + cx, r.top + cy);
  const bool geometryChanged = !(r == w->rect);
  // Clearing the flag makes a later SW_SHOWMAXIMIZED count as a resize again.
  if (geometryChanged) w->maximized = false;
  w->rect = r;

  if (!(flags & SWP_NOZORDER)) {
    auto& list = m.Siblings(*w);
    if (insertAfter == HWND_TOPMOST) {
      if (!w->IsChild()) w->exStyle |= WS_EX_TOPMOST;
      m.BringToTop(hwnd);
    } else if (insertAfter == HWND_NOTOPMOST) {
      w->exStyle &= ~WS_EX_TOPMOST;
      m.BringToTop(hwnd);
    } else if (insertAfter == HWND_TOP) {
      m.BringToTop(hwnd);
    } else if (insertAfter == HWND_BOTTOM) {
      std::erase(list, hwnd);
      list.push_back(hwnd);
    } else if (m.Find(insertAfter) && insertAfter != hwnd) {
      // Sibling lists run from front to back, so the place after insertAfter is just below it:
      // moving C after A turns A, B, C into A, C, B. The window is removed before the search
      // because erasing shifts the elements and invalidates iterators. An insertAfter from another
      // list puts the window at the bottom.
      std::erase(list, hwnd);
      auto it = std::find(list.begin(), list.end(), insertAfter);
      list.insert(it == list.end() ? list.end() : it + 1, hwnd);
    }
  }

  bool shown = false;
  if ((flags & SWP_SHOWWINDOW) && !w->visible) {
    SendMessage(hwnd, WM_SHOWWINDOW, TRUE, 0);
    if (!(w = m.Find(hwnd))) return TRUE;
    w->visible = true;
    shown = true;
    ::InvalidateRect(hwnd, nullptr, TRUE);
  }
  if (geometryChanged && w->visible) {
    m.ExposeBelow(hwnd, oldScreen);
    ::InvalidateRect(hwnd, nullptr, TRUE);
  }
  // This also applies to a visible window that is only moved; a caller that must leave the
  // activation alone passes SWP_NOACTIVATE, as MoveWindow does.
  if (w->visible && !w->IsChild() && !(flags & SWP_NOACTIVATE)) wm::Activate(hwnd, false);
  if (shown || geometryChanged) EraseNow(hwnd);
  // Client sizes are compared, so a pure move sends no WM_SIZE.
  if ((w = m.Find(hwnd)) && !(ClientSizeOf(*w) == oldClient)) SendSize(hwnd, SIZE_RESTORED);
  if (flags & SWP_HIDEWINDOW) Hide(hwnd);
  if ((w = m.Find(hwnd)) && !w->IsChild()) m.NotifyBackend();
  wm::UpdateCursorForPointer();
  return TRUE;
}

BOOL MoveWindow(HWND hwnd, int x, int y, int cx, int cy, BOOL repaint) {
  (void)repaint;
  return SetWindowPos(hwnd, nullptr, x, y, cx, cy, SWP_NOZORDER | SWP_NOACTIVATE);
}

BOOL GetClientRect(HWND hwnd, RECT* rect) {
  const WindowState* w = Manager().Find(hwnd);
  if (!w || !rect) return FALSE;
  const SIZE s = ClientSizeOf(*w);
  *rect = MakeRect(0, 0, s.cx, s.cy);
  return TRUE;
}

BOOL GetWindowRect(HWND hwnd, RECT* rect) {
  const WindowState* w = Manager().Find(hwnd);
  if (!w || !rect) return FALSE;
  *rect = Manager().WindowRectScreen(*w);
  return TRUE;
}

// The result is narrowed to the 16-bit fields of POINT. With the client origin at (100, 50), the
// point (10, 5) becomes (110, 55); when ClientOrigin fails the point keeps its value.
void ClientToScreen(HWND hwnd, POINT* p) {
  POINT origin;
  if (p && Manager().ClientOrigin(hwnd, origin)) {
    p->x = static_cast<std::int16_t>(p->x + origin.x);
    p->y = static_cast<std::int16_t>(p->y + origin.y);
  }
}

void ScreenToClient(HWND hwnd, POINT* p) {
  POINT origin;
  if (p && Manager().ClientOrigin(hwnd, origin)) {
    p->x = static_cast<std::int16_t>(p->x - origin.x);
    p->y = static_cast<std::int16_t>(p->y - origin.y);
  }
}

// The list is returned by value, so a caller may create or destroy windows while walking its copy.
std::vector<HWND> TopLevelWindows() { return Manager().topLevel; }

std::vector<HWND> ChildWindows(HWND parent) {
  const WindowState* w = Manager().Find(parent);
  return w ? w->children : std::vector<HWND>{};
}

HWND WindowFromPoint(POINT p) {
  wm::WindowManager& m = Manager();
  const std::vector<HWND>* list = &m.topLevel;
  HWND found = nullptr;
  // Top-most window at the point, then its deepest visible child there.
  for (;;) {
    HWND hit = nullptr;
    for (HWND h : *list) {
      const WindowState* w = m.Find(h);
      if (w->visible && PtInRect(m.WindowRectScreen(*w), p)) {
        hit = h;
        break;
      }
    }
    if (!hit) return found;
    found = hit;
    const WindowState* w = m.Find(hit);
    // A point on the frame or caption belongs to the window itself; its children are searched only
    // inside the client area.
    if (!PtInRect(m.ClientRectScreen(*w), p)) return found;
    list = &w->children;
  }
}
