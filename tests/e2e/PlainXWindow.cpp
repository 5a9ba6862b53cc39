/*
 * Owns one X connection and one window on it, which tests hand to another program by its id. The
 * constructor connects, creates and maps; Resize and Destroy change the window, and Read takes a
 * snapshot for comparison. Each change ends in XSync, so the server has handled it before the
 * caller goes on. A zero m_window marks the window as absent, and the methods that talk to the
 * server then return early.
 */
#include "tests/e2e/PlainXWindow.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <cstdio>

namespace {
Display* D(void* p) { return static_cast<Display*>(p); }
// Xlib's default handler ends the process on a protocol error. With this one the failing call
// returns instead, as XGetWindowAttributes does in Read for a window that is gone. The handler is
// shared by all connections of the process.
int IgnoreErrors(Display*, XErrorEvent*) { return 0; }
}  // namespace

PlainXWindow::PlainXWindow(const std::string& display, int x, int y, int width, int height,
                           unsigned long background) {
  Display* d = XOpenDisplay(display.c_str());
  if (!d) return;
  m_display = d;
  XSetErrorHandler(IgnoreErrors);
  XSetWindowAttributes attributes{};
  attributes.background_pixel = background;
  // A window manager would place it elsewhere; there is none, and the daemon's are override-redirect too.
  attributes.override_redirect = True;
  attributes.event_mask = ExposureMask | StructureNotifyMask;
  const Window w = XCreateWindow(d, DefaultRootWindow(d), x, y, static_cast<unsigned>(width),
                                 static_cast<unsigned>(height), 0, CopyFromParent, InputOutput, CopyFromParent,
                                 CWBackPixel | CWOverrideRedirect | CWEventMask, &attributes);
  XStoreName(d, w, "module test window");
  XMapWindow(d, w);
  // Requests are buffered by Xlib; without this round trip another client could be given the id
  // before the server knows the window.
  XSync(d, False);
  m_window = w;
}

PlainXWindow::~PlainXWindow() {
  if (!m_display) return;
  Destroy();
  XCloseDisplay(D(m_display));
}

std::string PlainXWindow::HexId() const {
  char text[32];
  std::snprintf(text, sizeof text, "0x%lx", m_window);
  return text;
}

void PlainXWindow::Resize(int width, int height) {
  if (!m_window) return;
  XResizeWindow(D(m_display), m_window, static_cast<unsigned>(width), static_cast<unsigned>(height));
  XSync(D(m_display), False);
}

void PlainXWindow::Destroy() {
  if (!m_window) return;
  XDestroyWindow(D(m_display), m_window);
  XSync(D(m_display), False);
  // Makes a second call harmless: the destructor calls Destroy again after a test has already done
  // so.
  m_window = 0;
}

PlainXWindow::Look PlainXWindow::Read() const {
  Look look;
  if (!m_window) return look;
  Display* d = D(m_display);
  XWindowAttributes a{};
  // On failure the default Look goes back, with `exists` still false.
  if (!XGetWindowAttributes(d, m_window, &a)) return look;
  look.exists = true;
  look.x = a.x;
  look.y = a.y;
  look.width = a.width;
  look.height = a.height;
  look.mapState = a.map_state;
  look.ownEventMask = a.your_event_mask;
  look.allEventMasks = a.all_event_masks;
  look.colormap = a.colormap;
  look.overrideRedirect = a.override_redirect != 0;
  look.bitGravity = a.bit_gravity;
  int count = 0;
  if (Atom* atoms = XListProperties(d, m_window, &count)) {
    for (int i = 0; i < count; ++i) {
      if (char* name = XGetAtomName(d, atoms[i])) {
        look.properties.emplace_back(name);
        XFree(name);
      }
    }
    XFree(atoms);
  }
  // The server promises no order for properties, and operator== compares the vectors element by
  // element.
  std::sort(look.properties.begin(), look.properties.end());
  Window root = 0, parent = 0, *children = nullptr;
  unsigned int n = 0;
  if (XQueryTree(d, m_window, &root, &parent, &children, &n)) {
    look.children = n;
    if (children) XFree(children);
  }
  return look;
}
