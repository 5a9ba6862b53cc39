// Update regions and the paint bracket. A window's update region is kept
// as its bounding rectangle; WM_PAINT is handed out while it is not empty.
#include "platform/Gdi.h"
#include "platform/Messages.h"
#include "platform/Window.h"
#include "platform/WindowManager.h"

using wm::Manager;
using wm::WindowState;

// Grows the update box by the rectangle, clipped to the client area, so one lying wholly outside
// asks for no paint. A single box covers the gaps too: (0,0,10,10) followed by (20,20,30,30) gives
// (0,0,30,30).
void InvalidateRect(HWND window, const RECT* rect, BOOL erase) {
  WindowState* w = Manager().Find(window);
  if (!w) return;
  RECT client;
  GetClientRect(window, &client);
  const RECT r = rect ? IntersectRects(*rect, client) : client;
  if (IsRectEmpty(r)) return;
  w->update = UnionRects(w->update, r);
  // A later call without erase leaves an earlier erase request standing.
  if (erase) w->erase = true;
}

void ValidateRect(HWND window, const RECT* rect) {
  WindowState* w = Manager().Find(window);
  if (!w) return;
  // Only a rectangle covering the whole update box can empty it.
  if (!rect || IntersectRects(*rect, w->update) == w->update) {
    w->update = RECT{};
    w->erase = false;
  }
}

BOOL GetUpdateRect(HWND window, RECT* rect) {
  const WindowState* w = Manager().Find(window);
  if (!w) return FALSE;
  if (rect) *rect = w->update;
  return IsRectEmpty(w->update) ? FALSE : TRUE;
}

// Sends WM_PAINT straight to the window, ahead of anything still queued.
void UpdateWindow(HWND window) {
  const WindowState* w = Manager().Find(window);
  if (w && Manager().ReallyVisible(*w) && !IsRectEmpty(w->update)) SendMessage(window, WM_PAINT, 0, 0);
}

HDC BeginPaint(HWND window, PAINTSTRUCT* paint) {
  WindowState* w = Manager().Find(window);
  if (!w || !paint) return nullptr;
  *paint = PAINTSTRUCT{};
  paint->rcPaint = w->update;
  const bool erase = w->erase;
  // TakePaint leaves the box as it is, so WM_PAINT would come again and again if it were not
  // emptied here. Emptying it before the erase message keeps whatever that handler invalidates for
  // the next paint.
  w->update = RECT{};
  w->erase = false;
  paint->hdc = GetDC(window);
  if (erase) {
    const LRESULT erased = SendMessage(window, WM_ERASEBKGND, reinterpret_cast<WPARAM>(paint->hdc), 0);
    // A zero answer means the background was not erased, which leaves that to the painter.
    paint->fErase = erased ? FALSE : TRUE;
  }
  return paint->hdc;
}

BOOL EndPaint(HWND window, const PAINTSTRUCT* paint) {
  if (!paint || !paint->hdc) return FALSE;
  ReleaseDC(window, paint->hdc);
  return TRUE;
}

namespace {
// Depth first, a parent before its children; a hidden window hides its whole subtree from the
// search.
bool FindPaint(const std::vector<HWND>& list, HWND filter, MSG& out) {
  wm::WindowManager& m = Manager();
  for (HWND h : list) {
    const WindowState* w = m.Find(h);
    if (!w->visible) continue;
    if (!IsRectEmpty(w->update) && (!filter || wm::IsSelfOrDescendant(h, filter))) {
      out = MSG{h, WM_PAINT, 0, 0, 0, {}};
      return true;
    }
    if (FindPaint(w->children, filter, out)) return true;
  }
  return false;
}
}  // namespace

bool wm::TakePaint(HWND filter, MSG& out) { return FindPaint(Manager().topLevel, filter, out); }
