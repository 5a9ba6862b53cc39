// Sleeping until the X display has input for SDL or a deadline passes. SDL's
// own wait pumps its events twice around the sleep, and each pump that finds
// nothing reads the connection four times; the backend pumps once after each
// wake instead, so the wait itself only flushes and sleeps.
#pragma once

#include <SDL.h>

#include <optional>

class DisplayWait {
 public:
  // Waits on the display connection of `window` when SDL shows it on X;
  // otherwise (another video driver) Usable() is false.
  explicit DisplayWait(SDL_Window* window);

  bool Usable() const { return m_display != nullptr; }

  // Sends what is buffered for the server, then sleeps until the connection
  // has something to read, a signal arrives, or `timeoutMs` passes (none:
  // no limit). Returns at once when events wait already, in SDL's queue or
  // read into the connection's. Input is taken by pumping SDL afterwards.
  void Wait(std::optional<int> timeoutMs) const;

 private:
  void* m_display = nullptr;  // the Display* SDL draws through
};
