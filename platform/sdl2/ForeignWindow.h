// A window of another program that the screen is shown in: the window an
// XScreenSaver daemon or its settings program gives a module. It stays
// theirs: we draw into it, follow its size and notice when it is gone, and
// never map, move, raise, grab or decorate it.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

class ForeignWindow {
 public:
  // xid 0 stands for the root window. Null, with the reason in `error`, when
  // the window does not exist or its size cannot be read. SDL's video must be up.
  static std::unique_ptr<ForeignWindow> Open(std::uint64_t xid, std::string& error);
  // Before SDL starts: SDL puts back the X error handler it found when it shuts down, and
  // its last requests may still name the window then. Stays for the rest of the process.
  static void WatchXErrors();
  ForeignWindow(const ForeignWindow&) = delete;
  ForeignWindow& operator=(const ForeignWindow&) = delete;
  ~ForeignWindow();

  int Width() const { return m_width; }
  int Height() const { return m_height; }

  // An SDL window over it (SDL leaves a foreign window in place when its own is destroyed),
  // with its size and destruction reported to us; null when SDL cannot take it.
  SDL_Window* Adopt();

  enum class Meaning {
    Ours,     // handle as usual
    Ignore,   // input and focus: the daemon's business
    Gone,     // the window was destroyed
    Resized,  // the window has a new size: Width() and Height() give it
  };
  Meaning Classify(const SDL_Event& e);
  // An X error on the window (it was destroyed under us) has been seen.
  bool Gone() const;

 private:
  ForeignWindow(unsigned long xid, int width, int height) : m_xid(xid), m_width(width), m_height(height) {}
  unsigned long m_xid;
  int m_width;
  int m_height;
};
