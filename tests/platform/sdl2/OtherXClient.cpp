/*
 * Acts as a second X client over one Xlib connection, opened in the constructor and shared by the
 * methods as m_display. Callers check Connected() first, since the queries and actions use the
 * pointer without testing it. Methods that change server state end with XSync, so the change has
 * taken effect before the test looks at it through another connection. Events queue on the same
 * connection, and the two methods that read them empty the whole queue, so each discards what the
 * other would have counted.
 */
#include "tests/platform/sdl2/OtherXClient.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/Xfixes.h>
#include <X11/extensions/scrnsaver.h>

namespace {

Display* D(void* p) { return static_cast<Display*>(p); }

void SetProperty(Display* d, Window w, const char* name, Atom type, const std::vector<long>& values) {
  // Format 32 makes Xlib read the data as an array of long, even where long is 64 bits wide, hence
  // the vector of long rather than of a 32-bit type.
  XChangeProperty(d, w, XInternAtom(d, name, False), type, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(values.data()), static_cast<int>(values.size()));
}

}  // namespace

OtherXClient::OtherXClient(const std::string& display) : m_display(XOpenDisplay(display.c_str())) {}

// Closing the connection also ends any grab still held and destroys the windows made by MapWindow,
// which nothing else here destroys.
OtherXClient::~OtherXClient() {
  if (m_display) XCloseDisplay(D(m_display));
}

// A client may grab again what it already holds, so calling this after HoldKeyboard succeeds and
// then ends that hold.
bool OtherXClient::CanGrabKeyboard() const {
  Display* d = D(m_display);
  const int result = XGrabKeyboard(d, DefaultRootWindow(d), False, GrabModeAsync, GrabModeAsync, CurrentTime);
  if (result == GrabSuccess) XUngrabKeyboard(d, CurrentTime);
  // The ungrab is only buffered until now; without the sync this client could still hold the
  // keyboard when the caller goes on.
  XSync(d, False);
  return result == GrabSuccess;
}

bool OtherXClient::HoldKeyboard() const {
  Display* d = D(m_display);
  const int result = XGrabKeyboard(d, DefaultRootWindow(d), False, GrabModeAsync, GrabModeAsync, CurrentTime);
  XSync(d, False);
  return result == GrabSuccess;
}

void OtherXClient::ReleaseKeyboard() const {
  XUngrabKeyboard(D(m_display), CurrentTime);
  XSync(D(m_display), False);
}

bool OtherXClient::CanGrabPointer() const {
  Display* d = D(m_display);
  const int result = XGrabPointer(d, DefaultRootWindow(d), False, ButtonPressMask, GrabModeAsync, GrabModeAsync,
                                  None, None, CurrentTime);
  if (result == GrabSuccess) XUngrabPointer(d, CurrentTime);
  XSync(d, False);
  return result == GrabSuccess;
}

bool OtherXClient::HasXFixes() const {
  int event = 0, error = 0;
  return XFixesQueryExtension(D(m_display), &event, &error) != 0;
}

bool OtherXClient::PointerShows() const {
  XFixesCursorImage* image = XFixesGetCursorImage(D(m_display));
  if (!image) return false;
  bool shows = false;
  // Cursor pixels are ARGB with alpha in the top byte: 0x80FFFFFF >> 24 is 0x80 and shows, while
  // 0x00FFFFFF gives 0 and does not.
  for (int i = 0; i < image->width * image->height; ++i)
    if ((image->pixels[i] >> 24) != 0) shows = true;
  XFree(image);
  return shows;
}

void OtherXClient::SetServerBlankingTimeout(int seconds) const {
  // A timeout of 0 turns the saver off and -1 restores the server's default. The interval of 0
  // disables the periodic pattern change.
  XSetScreenSaver(D(m_display), seconds, 0, DontPreferBlanking, AllowExposures);
  XSync(D(m_display), False);
}

bool OtherXClient::HasScreenSaverExtension() const {
  int event = 0, error = 0;
  return XScreenSaverQueryExtension(D(m_display), &event, &error) != 0;
}

bool OtherXClient::ServerBlanked() const {
  Display* d = D(m_display);
  XScreenSaverInfo* info = XScreenSaverAllocInfo();
  if (!info) return false;
  // The query returns 0 without the extension, so the state is read only after it has been filled
  // in.
  const bool on = XScreenSaverQueryInfo(d, DefaultRootWindow(d), info) != 0 && info->state == ScreenSaverOn;
  XFree(info);
  return on;
}

void OtherXClient::AnnounceWindowManager(bool thenLeave) {
  Display* d = D(m_display);
  const Window root = DefaultRootWindow(d);
  // The check window is never mapped; it exists so that its id can be stored both on itself and on
  // the root, which is how EWMH clients verify that a manager is alive.
  const Window check = XCreateSimpleWindow(d, root, 0, 0, 1, 1, 0, 0, 0);
  SetProperty(d, check, "_NET_SUPPORTING_WM_CHECK", XA_WINDOW, {static_cast<long>(check)});
  SetProperty(d, root, "_NET_SUPPORTING_WM_CHECK", XA_WINDOW, {static_cast<long>(check)});
  SetProperty(d, root, "_NET_SUPPORTED", XA_ATOM,
              {static_cast<long>(XInternAtom(d, "_NET_WM_STATE", False)),
               static_cast<long>(XInternAtom(d, "_NET_WM_STATE_FULLSCREEN", False))});
  // The root's properties stay behind and now name a window that no longer exists.
  if (thenLeave) XDestroyWindow(d, check);
  XSync(d, False);
}

OtherXClient::WindowId OtherXClient::MapWindow(bool below) {
  Display* d = D(m_display);
  const Window w = XCreateSimpleWindow(d, DefaultRootWindow(d), 10, 10, 200, 200, 0, 0, WhitePixel(d, 0));
  // Chosen before mapping, so no key press can arrive unselected.
  XSelectInput(d, w, KeyPressMask);
  XMapWindow(d, w);
  if (below) XLowerWindow(d, w);
  XSync(d, False);
  return w;
}

void OtherXClient::Lower(WindowId window) const {
  XLowerWindow(D(m_display), window);
  XSync(D(m_display), False);
}

void OtherXClient::Focus(WindowId window) const {
  Display* d = D(m_display);
  // The window must be viewable, or the server answers with a BadMatch error.
  XSetInputFocus(d, window ? window : DefaultRootWindow(d), RevertToParent, CurrentTime);
  XSync(d, False);
}

OtherXClient::WindowId OtherXClient::FocusedWindow() const {
  Window focus = 0;
  int revert = 0;
  XGetInputFocus(D(m_display), &focus, &revert);
  // This can also be None (0) or PointerRoot (1), which are not windows.
  return focus;
}

int OtherXClient::KeysReceived() {
  Display* d = D(m_display);
  // Brings in the events the server has already generated, so that XPending sees them.
  XSync(d, False);
  int keys = 0;
  while (XPending(d) > 0) {
    XEvent e;
    XNextEvent(d, &e);
    keys += e.type == KeyPress;
  }
  return keys;
}

OtherXClient::WindowId OtherXClient::TopWindow() const {
  Display* d = D(m_display);
  Window root = 0, parent = 0, *children = nullptr;
  unsigned int count = 0;
  WindowId top = 0;
  if (XQueryTree(d, DefaultRootWindow(d), &root, &parent, &children, &count)) {
    // XQueryTree lists children from bottom to top, so the walk starts at the end: a count of 3
    // visits 2, 1, 0. Testing before the decrement keeps the unsigned index from wrapping into use
    // when the count is 0. Unmapped children are passed over, and 0 is returned if none is
    // viewable.
    for (unsigned int i = count; i-- > 0 && !top;) {
      XWindowAttributes a;
      if (XGetWindowAttributes(d, children[i], &a) && a.map_state == IsViewable) top = children[i];
    }
  }
  if (children) XFree(children);
  return top;
}

void OtherXClient::SendToGoneWindow() const {
  Display* d = D(m_display);
  const Window w = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 1, 1, 0, 0, 0);
  XDestroyWindow(d, w);
  XEvent e{};
  e.xclient.type = ClientMessage;
  e.xclient.window = w;
  e.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
  e.xclient.format = 8;
  // An empty event mask addresses the client that created the window; as the window is gone, the
  // server reports BadWindow, which the sync below waits for.
  XSendEvent(d, w, False, NoEventMask, &e);
  XSync(d, False);
}

void OtherXClient::RequestClose(WindowId window) const {
  Display* d = D(m_display);
  XEvent e{};
  e.xclient.type = ClientMessage;
  e.xclient.window = window;
  e.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
  e.xclient.format = 32;
  e.xclient.data.l[0] = static_cast<long>(XInternAtom(d, "WM_DELETE_WINDOW", False));
  e.xclient.data.l[1] = CurrentTime;
  XSendEvent(d, window, False, NoEventMask, &e);
  XSync(d, False);
}

std::vector<std::string> OtherXClient::WindowState(WindowId window) const {
  Display* d = D(m_display);
  std::vector<std::string> names;
  Atom type = None;
  int format = 0;
  unsigned long count = 0, left = 0;
  unsigned char* data = nullptr;
  // The length is in 32-bit units, so at most 64 atoms are read. A window without the property
  // still yields Success, with a count of 0 and thus an empty list.
  if (XGetWindowProperty(d, window, XInternAtom(d, "_NET_WM_STATE", False), 0, 64, False, XA_ATOM, &type, &format,
                         &count, &left, &data) == Success &&
      data) {
    // Format 32 comes back as longs.
    const auto* atoms = reinterpret_cast<const unsigned long*>(data);
    for (unsigned long i = 0; i < count; ++i) {
      char* name = XGetAtomName(d, atoms[i]);
      names.emplace_back(name ? name : "");
      if (name) XFree(name);
    }
  }
  if (data) XFree(data);
  return names;
}

void OtherXClient::WatchRequests() {
  Display* d = D(m_display);
  // Requests to a window manager are sent to the root with the substructure masks, so this
  // selection receives them. Unlike SubstructureRedirect, it can be held by several clients and
  // leaves mapping and configuring alone.
  XSelectInput(d, DefaultRootWindow(d), SubstructureNotifyMask);
  XSync(d, False);
}

bool OtherXClient::SawFullScreenRequest(WindowId window) {
  Display* d = D(m_display);
  XSync(d, False);
  const Atom state = XInternAtom(d, "_NET_WM_STATE", False);
  const auto fullScreen = static_cast<long>(XInternAtom(d, "_NET_WM_STATE_FULLSCREEN", False));
  constexpr long kAdd = 1;
  bool seen = false;
  while (XPending(d) > 0) {
    XEvent e;
    XNextEvent(d, &e);
    // One request can change two states, held in l[1] and l[2], so full-screen may be in either.
    // Removing (0) or toggling (2) does not count. The loop runs on after a match, so a later call
    // reports only newer requests.
    if (e.type == ClientMessage && e.xclient.window == window && e.xclient.message_type == state &&
        e.xclient.data.l[0] == kAdd && (e.xclient.data.l[1] == fullScreen || e.xclient.data.l[2] == fullScreen))
      seen = true;
  }
  return seen;
}
