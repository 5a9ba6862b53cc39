#include "platform/sdl2/ProtectedWindowGuard.h"

#include <SDL_syswm.h>
#include <X11/Xlib.h>

#include "platform/sdl2/XErrorTrap.h"

namespace {

// While grabbed, a look now and then catches what no event reports (the focus
// moved away); without the grabs they are asked for again soon.
constexpr std::uint64_t kCheckPeriodMs = 100;
constexpr std::uint64_t kRetryMs = 20;

Display* D(void* p) { return static_cast<Display*>(p); }

// The child of the root that holds `window` (a window manager's frame, or the window itself).
Window TopLevelOf(Display* d, Window window) {
  for (;;) {
    Window root = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(d, window, &root, &parent, &children, &count)) return window;
    if (children) XFree(children);
    if (parent == root || parent == 0) return window;
    window = parent;
  }
}

// Whether a window that shows is stacked above `top` (children come bottom first).
bool Covered(Display* d, Window top) {
  Window root = 0, parent = 0, *children = nullptr;
  unsigned int count = 0;
  if (!XQueryTree(d, DefaultRootWindow(d), &root, &parent, &children, &count)) return false;
  bool above = false, covered = false;
  for (unsigned int i = 0; i < count && !covered; ++i) {
    if (children[i] == top) {
      above = true;
      continue;
    }
    XWindowAttributes a;
    if (above && XGetWindowAttributes(d, children[i], &a) && a.map_state == IsViewable && a.c_class == InputOutput)
      covered = true;
  }
  if (children) XFree(children);
  return covered;
}

}  // namespace

void ProtectedWindowGuard::Hold(SDL_Window* window, SDL_Rect bounds) {
  m_bounds = bounds;
  if (window == m_window) return;
  if (m_window) {
    Ungrab();
    {
      // The window may be gone already.
      XErrorTrap trap(D(m_display));
      XSelectInput(D(m_display), m_xwindow, static_cast<long>(m_sdlEventMask));
    }
    SDL_EventState(SDL_SYSWMEVENT, SDL_DISABLE);
    m_window = nullptr;
    m_display = nullptr;
    m_xwindow = 0;
  }
  // A window lent by another program (a screen-saver host's) is that program's to hold.
  if (!window || (SDL_GetWindowFlags(window) & SDL_WINDOW_FOREIGN)) return;
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
  m_window = window;
  m_display = info.info.x11.display;
  m_xwindow = info.info.x11.window;
  Display* d = D(m_display);
  {
    XErrorTrap trap(d);
    XWindowAttributes a;
    if (XGetWindowAttributes(d, m_xwindow, &a)) {
      m_sdlEventMask = static_cast<unsigned long>(a.your_event_mask);
      // Being covered by another window is reported only to those who ask. SDL
      // lets go of its grabs the moment it sees its focus go, which any client
      // may cause: it sees no focus changes while the window is held (a look
      // finds them instead), and keeps believing in the focus it had.
      XSelectInput(d, m_xwindow, (a.your_event_mask | VisibilityChangeMask) & ~FocusChangeMask);
    }
  }
  SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
  m_grabbed = false;
  m_held = false;
  m_nextCheck = 0;
}

void ProtectedWindowGuard::Notice(const SDL_Event& event) {
  if (!m_window || event.type != SDL_SYSWMEVENT || !event.syswm.msg || event.syswm.msg->subsystem != SDL_SYSWM_X11)
    return;
  const XEvent& x = event.syswm.msg->msg.x11.event;
  if (x.xany.window != m_xwindow) return;
  switch (x.type) {
    case UnmapNotify:
    case ConfigureNotify:
    case VisibilityNotify:
    case ReparentNotify:
      m_nextCheck = 0;
      return;
    default:
      return;
  }
}

bool ProtectedWindowGuard::CheckIfDue(std::uint64_t now) {
  if (!m_window || now < m_nextCheck) return false;
  const bool taken = Restore();
  // After a change, soon again: whoever made it may go on.
  m_nextCheck = now + (m_grabbed && !taken ? kCheckPeriodMs : kRetryMs);
  // Until the window has once been held, changes are its way to the screen: a
  // window manager reparents, places and focuses it over several looks.
  const bool report = taken && m_held;
  if (m_grabbed && !taken) m_held = true;
  return report;
}

bool ProtectedWindowGuard::Restore() {
  Display* d = D(m_display);
  const Window w = m_xwindow;
  XErrorTrap trap(d);
  bool taken = false;
  XWindowAttributes a;
  if (!XGetWindowAttributes(d, w, &a)) return false;
  if (a.map_state != IsViewable) {
    XMapRaised(d, w);
    taken = true;
    if (!XGetWindowAttributes(d, w, &a)) return true;
  }
  int x = 0, y = 0;
  Window child = 0;
  XTranslateCoordinates(d, w, DefaultRootWindow(d), 0, 0, &x, &y, &child);
  if (x != m_bounds.x || y != m_bounds.y || a.width != m_bounds.w || a.height != m_bounds.h) {
    XMoveResizeWindow(d, w, m_bounds.x, m_bounds.y, static_cast<unsigned>(m_bounds.w),
                      static_cast<unsigned>(m_bounds.h));
    taken = true;
  }
  const Window top = TopLevelOf(d, w);
  if (Covered(d, top)) {
    XRaiseWindow(d, top);
    taken = true;
  }
  // A window that is not (yet) viewable can neither take the focus nor be grabbed: tried again soon.
  const bool viewable = a.map_state == IsViewable;
  Window focus = 0;
  int revert = 0;
  XGetInputFocus(d, &focus, &revert);
  if (focus != w && viewable) {
    XSetInputFocus(d, w, RevertToParent, CurrentTime);
    taken = true;
  }
  const bool had = m_grabbed;
  m_grabbed = viewable &&
              XGrabKeyboard(d, w, True, GrabModeAsync, GrabModeAsync, CurrentTime) == GrabSuccess &&
              XGrabPointer(d, w, True, ButtonPressMask | ButtonReleaseMask | PointerMotionMask, GrabModeAsync,
                           GrabModeAsync, None, None, CurrentTime) == GrabSuccess;
  if (had && !m_grabbed) taken = true;
  return taken;
}

void ProtectedWindowGuard::Ungrab() {
  if (!m_display) return;
  Display* d = D(m_display);
  XUngrabKeyboard(d, CurrentTime);
  XUngrabPointer(d, CurrentTime);
  XFlush(d);
  m_grabbed = false;
}
