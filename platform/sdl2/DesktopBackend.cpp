#include "platform/DesktopBackend.h"

#include <SDL.h>

#include <string>

#include "platform/Screen.h"
#include "platform/sdl2/DisplayScale.h"
#include "platform/sdl2/SdlBackend.h"
#include "platform/sdl2/X11Errors.h"

std::unique_ptr<Backend> CreateDesktopBackend(std::string& error) {
  // Measured on Xvfb without a GPU (bench/SdlPresentPathBench.cpp), a whole
  // 1024 x 768 present: plain window surface 0.34 ms, accelerated
  // framebuffer (software OpenGL) 3.5 ms, streaming texture 0.51 ms with the
  // software renderer and 2.5 ms with OpenGL. So the plain surface. A hint
  // set in the environment still wins.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  // The desktop's blanking and power saving go on as the user set them, saver or not.
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  // A protected saver keeps running behind its prompt when it loses the focus.
  SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  // A window manager's close of the last window is no quit of the program:
  // the window's own handling decides (a protected saver asks for its password).
  SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
  // Wayland is reached through the runtime folder; without one, trying it
  // only makes libwayland print a line of its own on standard error.
  const char* runtime = SDL_getenv("XDG_RUNTIME_DIR");
  const char* wayland = SDL_getenv("WAYLAND_DISPLAY");
  const bool chosen = SDL_getenv("SDL_VIDEODRIVER") != nullptr;
  if (!chosen && !(runtime && *runtime) && !(wayland && *wayland == '/')) SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
  auto noDisplay = [] {
    const char* display = SDL_getenv("DISPLAY");
    return std::string("cannot open a display: ") +
           (display && *display ? std::string("cannot connect to ") + display : "DISPLAY is not set");
  };
  TolerateEventsSentToGoneWindows();
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    const std::string why = SDL_GetError();
    error = chosen || why.empty() ? std::string("cannot open a display: ") + why : noDisplay() + " (" + why + ")";
    SDL_Quit();
    return nullptr;
  }
  // SDL falls back on drivers that show nothing; a screen saver nobody sees is no success.
  const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  if ((driver == "offscreen" || driver == "dummy") && !chosen) {
    error = noDisplay();
    SDL_Quit();
    return nullptr;
  }
  SDL_Rect primary;
  if (SDL_GetNumVideoDisplays() < 1 || SDL_GetDisplayBounds(0, &primary) != 0) {
    error = std::string("cannot read the display's size: ") + SDL_GetError();
    SDL_Quit();
    return nullptr;
  }
  const int scale = DisplayScale(primary.w, primary.h);
  InstallScreen(primary.w / scale, primary.h / scale);
  return std::make_unique<SdlBackend>(primary, scale);
}

// SDL's session-bus connection stays in libdbus's process-wide cache after
// SDL_Quit; the leak checker of sanitized builds is told so, nothing else.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }
