// Another client may destroy or change a window between two requests; an
// error then must not end the program (Xlib's default handler exits). While a
// trap is in scope every X error is let pass; the requests made before it are
// answered first, so that their errors still go to the handler in place.
#pragma once

#include <X11/Xlib.h>

class XErrorTrap {
 public:
  explicit XErrorTrap(Display* d) : m_display(d) {
    XSync(m_display, False);
    m_previous = XSetErrorHandler(Ignore);
  }
  XErrorTrap(const XErrorTrap&) = delete;
  XErrorTrap& operator=(const XErrorTrap&) = delete;
  ~XErrorTrap() {
    XSync(m_display, False);
    XSetErrorHandler(m_previous);
  }

 private:
  static int Ignore(Display*, XErrorEvent*) { return 0; }
  Display* m_display;
  XErrorHandler m_previous;
};
