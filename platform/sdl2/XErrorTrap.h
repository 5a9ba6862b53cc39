// Another client may destroy or change a window between two requests; an
// error then must not end the program (Xlib's default handler exits). While a
// trap is in scope every X error is let pass; the requests made before it are
// answered first, so that their errors still go to the handler in place.
// Refused() tells whether the server refused any request made under the trap
// (traps are not nested).
#pragma once

#include <X11/Xlib.h>

class XErrorTrap {
 public:
  explicit XErrorTrap(Display* d) : m_display(d) {
    XSync(m_display, False);
    s_refused = false;
    m_previous = XSetErrorHandler(Ignore);
  }
  XErrorTrap(const XErrorTrap&) = delete;
  XErrorTrap& operator=(const XErrorTrap&) = delete;
  ~XErrorTrap() {
    XSync(m_display, False);
    XSetErrorHandler(m_previous);
  }
  bool Refused() {
    XSync(m_display, False);
    return s_refused;
  }

 private:
  static int Ignore(Display*, XErrorEvent*) {
    s_refused = true;
    return 0;
  }
  static inline bool s_refused = false;
  Display* m_display;
  XErrorHandler m_previous;
};
