#include "platform/sdl2/ForeignWindow.h"

#include <SDL_syswm.h>
#include <X11/Xlib.h>

#include <atomic>

#include "platform/sdl2/XErrorTrap.h"

namespace {

// Xlib's own handler ends the program on any error. A window destroyed while
// we draw into it makes errors that name it: those only mean the module is done.
std::atomic<unsigned long> g_watched{0};
std::atomic<bool> g_gone{false};
XErrorHandler g_previous = nullptr;

int OnXError(Display* display, XErrorEvent* error) {
  const unsigned long watched = g_watched.load();
  if (watched != 0 && (error->resourceid == watched || g_gone.load())) {
    g_gone = true;
    return 0;
  }
  return g_previous ? g_previous(display, error) : 0;
}

}  // namespace

void ForeignWindow::WatchXErrors() {
  if (g_previous) return;
  g_previous = XSetErrorHandler(OnXError);
}

std::unique_ptr<ForeignWindow> ForeignWindow::Open(std::uint64_t xid, std::string& error) {
  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    error = "cannot open the X display to find the window";
    return nullptr;
  }
  const Window window = xid ? static_cast<Window>(xid) : DefaultRootWindow(display);
  XWindowAttributes attributes{};
  Status found = 0;
  {
    XErrorTrap trap(display);
    found = XGetWindowAttributes(display, window, &attributes);
  }
  XCloseDisplay(display);
  if (!found || attributes.width <= 0 || attributes.height <= 0) {
    char hex[32];
    SDL_snprintf(hex, sizeof hex, "0x%lx", static_cast<unsigned long>(window));
    error = std::string("there is no window ") + hex + " to draw in";
    return nullptr;
  }
  std::unique_ptr<ForeignWindow> foreign(new ForeignWindow(window, attributes.width, attributes.height));
  g_watched = window;
  g_gone = false;
  // Destruction comes as a plain X event, which SDL passes on only when asked.
  SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
  // With drops wanted SDL marks every window it takes as a drop target (XdndAware), and leaves the mark.
  SDL_EventState(SDL_DROPFILE, SDL_DISABLE);
  SDL_EventState(SDL_DROPTEXT, SDL_DISABLE);
  return foreign;
}

ForeignWindow::~ForeignWindow() {
  // SDL closes its display connection after this, and may still hear of the window then.
  g_gone = true;
}

SDL_Window* ForeignWindow::Adopt() {
  SDL_Window* window = SDL_CreateWindowFrom(reinterpret_cast<const void*>(static_cast<std::uintptr_t>(m_xid)));
  if (!window) return nullptr;
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11) {
    // Event masks belong to each client: adding ours to SDL's connection leaves the owner's as they are.
    Display* display = info.info.x11.display;
    XWindowAttributes attributes{};
    if (XGetWindowAttributes(display, m_xid, &attributes)) {
      XSelectInput(display, m_xid, attributes.your_event_mask | StructureNotifyMask | ExposureMask);
      XFlush(display);
    }
  }
  return window;
}

bool ForeignWindow::Gone() const { return g_gone.load(); }

ForeignWindow::Meaning ForeignWindow::Classify(const SDL_Event& e) {
  switch (e.type) {
    case SDL_SYSWMEVENT: {
      const SDL_SysWMmsg* message = e.syswm.msg;
      if (message && message->subsystem == SDL_SYSWM_X11) {
        const XEvent& x = message->msg.x11.event;
        if (x.type == DestroyNotify && x.xdestroywindow.window == m_xid) {
          g_gone = true;
          return Meaning::Gone;
        }
        if (x.type == ConfigureNotify && x.xconfigure.window == m_xid &&
            (x.xconfigure.width != m_width || x.xconfigure.height != m_height) && x.xconfigure.width > 0 &&
            x.xconfigure.height > 0) {
          m_width = x.xconfigure.width;
          m_height = x.xconfigure.height;
          return Meaning::Resized;
        }
      }
      return Meaning::Ignore;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP:
    case SDL_TEXTINPUT:
    case SDL_TEXTEDITING:
    case SDL_MOUSEMOTION:
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEWHEEL:
      return Meaning::Ignore;
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_FOCUS_GAINED:
        case SDL_WINDOWEVENT_FOCUS_LOST:
        case SDL_WINDOWEVENT_ENTER:
        case SDL_WINDOWEVENT_LEAVE:
        case SDL_WINDOWEVENT_RESIZED:  // its size is read from the X event above
        case SDL_WINDOWEVENT_SIZE_CHANGED:
          return Meaning::Ignore;
        default:
          return Meaning::Ours;
      }
    default:
      return Meaning::Ours;
  }
}
