#include "platform/sdl2/DisplayWait.h"

#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <poll.h>

#include <algorithm>

DisplayWait::DisplayWait(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11) m_display = info.info.x11.display;
}

void DisplayWait::Wait(std::optional<int> timeoutMs) const {
  if (SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT)) return;
  auto* display = static_cast<Display*>(m_display);
  // Flushing also reads what the server has sent: events that came in while
  // we drew are then queued, and the sleep would miss them.
  XFlush(display);
  if (XEventsQueued(display, QueuedAlready) > 0) return;
  pollfd connection{ConnectionNumber(display), POLLIN, 0};
  // An interrupting signal ends the wait as input does: SDL turns SIGTERM into
  // its quit on the next pump.
  poll(&connection, 1, timeoutMs ? std::max(*timeoutMs, 0) : -1);
}
