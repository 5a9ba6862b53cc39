// Holds a password-protected saver's window closed against the other clients
// of the X server, as a screen locker does: keyboard and pointer grabbed (taken
// again at once when lost, and retried until held), the input focus on the
// window, the window mapped, on top of every other and at the display's size.
//
// SDL's own grab is not enough: SDL lets go of it whenever its window loses
// the focus, which any client may take with XSetInputFocus, and a grab ends
// by itself when the window is unmapped.
//
// Only the X11 driver is guarded, and only windows of our own; elsewhere Hold does nothing.
#pragma once

#include <SDL.h>

#include <cstdint>

class ProtectedWindowGuard {
 public:
  ProtectedWindowGuard() = default;
  ProtectedWindowGuard(const ProtectedWindowGuard&) = delete;
  ProtectedWindowGuard& operator=(const ProtectedWindowGuard&) = delete;

  // Starts guarding `window` at `bounds` (desktop pixels); null stops, giving
  // the grabs back. Guarding another window first stops guarding the old one.
  void Hold(SDL_Window* window, SDL_Rect bounds);
  bool Holding() const { return m_window != nullptr; }

  // An event SDL took from the server: a change to the window (unmapped,
  // moved, restacked, covered) makes the next check due at once.
  void Notice(const SDL_Event& event);
  // The tick (SDL_GetTicks64) at which the next check is due, while holding.
  std::uint64_t NextCheck() const { return m_nextCheck; }

  // Puts back whatever another client changed, when a check is due. True when
  // something had been taken away: the program treats that as input.
  bool CheckIfDue(std::uint64_t now);

 private:
  bool Restore();
  void Ungrab();

  SDL_Window* m_window = nullptr;
  SDL_Rect m_bounds{};
  void* m_display = nullptr;   // SDL's own connection (Display*): grabs belong to a connection
  unsigned long m_xwindow = 0;  // the window's X id
  unsigned long m_sdlEventMask = 0;  // what SDL selected on it, given back on release
  bool m_grabbed = false;       // both grabs held at the last check
  bool m_held = false;          // a look since Hold found everything in place
  std::uint64_t m_nextCheck = 0;
};
