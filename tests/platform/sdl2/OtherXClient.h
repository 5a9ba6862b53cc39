// A second client of a test's X server: what another program, or a window
// manager, sees of the backend's windows. Xlib stays in its own source file:
// its macros (None, Status, ...) clash with GoogleTest's names.
#pragma once

#include <string>
#include <vector>

class OtherXClient {
 public:
  using WindowId = unsigned long;

  // Connects to `display`; Connected() tells whether that worked.
  explicit OtherXClient(const std::string& display);
  OtherXClient(const OtherXClient&) = delete;
  OtherXClient& operator=(const OtherXClient&) = delete;
  ~OtherXClient();

  bool Connected() const { return m_display != nullptr; }

  // Tries to take the keyboard or the pointer as another application would,
  // and gives it back at once when that worked. True when it worked; false
  // when someone else holds it.
  bool CanGrabKeyboard() const;
  // Takes the keyboard and keeps it until ReleaseKeyboard; true when it got it.
  bool HoldKeyboard() const;
  void ReleaseKeyboard() const;
  bool CanGrabPointer() const;

  bool HasXFixes() const;
  // Whether the pointer's image has any pixel that shows (a hidden pointer is blank).
  bool PointerShows() const;

  // Sets the server's own screen-saver timeout (as `xset s seconds`).
  void SetServerBlankingTimeout(int seconds) const;
  // Whether the server's own screen saver (MIT-SCREEN-SAVER) is on now;
  // false too when the server lacks the extension.
  bool ServerBlanked() const;
  bool HasScreenSaverExtension() const;

  // What an EWMH window manager puts on the root to announce that it takes
  // the full-screen state, without managing anything; with `thenLeave` the
  // check window is destroyed again, as a window manager that died leaves it.
  void AnnounceWindowManager(bool thenLeave);

  // A window of this client's own at 10, 10, 200 x 200 that counts the keys it
  // gets; mapped on top, or lowered below every other window.
  WindowId MapWindow(bool below);
  // Puts any client's window below all others (xdotool has no such command everywhere).
  void Lower(WindowId window) const;
  // Sets the input focus (to a window, or with 0 to the root).
  void Focus(WindowId window) const;
  WindowId FocusedWindow() const;
  // Key presses that reached this client's windows since the last call.
  int KeysReceived();
  // The top-most child of the root that shows.
  WindowId TopWindow() const;

  // Sends an event to a window of its own that it has just destroyed, and
  // waits for the server's answer (an error, handled by this process's handler).
  void SendToGoneWindow() const;

  // A window manager's close: WM_DELETE_WINDOW sent to the window.
  void RequestClose(WindowId window) const;

  // The atoms of a window's _NET_WM_STATE, by name.
  std::vector<std::string> WindowState(WindowId window) const;

  // From now on, sees the requests that clients send to the window manager
  // through the root, as a window manager would, without managing anything.
  void WatchRequests();
  // Whether a client asked, since WatchRequests, for `window` to go full-screen.
  bool SawFullScreenRequest(WindowId window);

 private:
  void* m_display;  // Display*
};
