#include "platform/sdl2/WindowManager.h"

#include <SDL.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <cstring>
#include <memory>
#include <vector>

namespace {

struct DisplayCloser {
  void operator()(Display* d) const { XCloseDisplay(d); }
};

// A window manager that went away may leave its check window's id on the
// root; asking that window's properties then fails with BadWindow, which must
// not end the process.
int IgnoreError(Display*, XErrorEvent*) { return 0; }

std::vector<unsigned long> Property(Display* display, Window window, Atom name, Atom type) {
  Atom actualType = None;
  int format = 0;
  unsigned long count = 0, left = 0;
  unsigned char* data = nullptr;
  std::vector<unsigned long> values;
  if (XGetWindowProperty(display, window, name, 0, 4096, False, type, &actualType, &format, &count, &left, &data) ==
          Success &&
      actualType == type && format == 32 && data) {
    // Format 32 comes back as an array of longs whatever the machine.
    const auto* longs = reinterpret_cast<const unsigned long*>(data);
    values.assign(longs, longs + count);
  }
  if (data) XFree(data);
  return values;
}

// The window manager announces itself (EWMH): the root names a check window
// that names itself, and the root lists the full-screen state as supported.
bool X11WindowManagerTakesFullScreen() {
  const std::unique_ptr<Display, DisplayCloser> display(XOpenDisplay(nullptr));
  if (!display) return false;
  Display* d = display.get();
  const Window root = DefaultRootWindow(d);
  const Atom check = XInternAtom(d, "_NET_SUPPORTING_WM_CHECK", False);
  const std::vector<unsigned long> named = Property(d, root, check, XA_WINDOW);
  if (named.size() != 1) return false;
  XSync(d, False);
  const auto previous = XSetErrorHandler(IgnoreError);
  const std::vector<unsigned long> self = Property(d, named[0], check, XA_WINDOW);
  XSync(d, False);
  XSetErrorHandler(previous);
  if (self.size() != 1 || self[0] != named[0]) return false;
  const Atom fullScreen = XInternAtom(d, "_NET_WM_STATE_FULLSCREEN", False);
  const std::vector<unsigned long> supported = Property(d, root, XInternAtom(d, "_NET_SUPPORTED", False), XA_ATOM);
  for (unsigned long atom : supported)
    if (atom == fullScreen) return true;
  return false;
}

}  // namespace

bool WindowManagerTakesFullScreen() {
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!driver || std::strcmp(driver, "x11") != 0) return true;
  return X11WindowManagerTakesFullScreen();
}
