/*
 * Filters one harmless X error and passes the others down the chain of handlers.
 */
#include "platform/sdl2/X11Errors.h"

#include <X11/Xlib.h>
#include <X11/Xproto.h>

namespace {

XErrorHandler g_next = nullptr;

int Handle(Display* display, XErrorEvent* error) {
  if (error->error_code == BadWindow && error->request_code == X_SendEvent) return 0;
  return g_next ? g_next(display, error) : 0;
}

}  // namespace

void TolerateEventsSentToGoneWindows() {
  const XErrorHandler previous = XSetErrorHandler(Handle);
  // On a second call the previous handler is Handle itself; storing it would make Handle call
  // itself without end.
  if (previous != Handle) g_next = previous;
}
