#include "platform/DesktopBackend.h"

#include <SDL.h>

#include <string>

#include "platform/Screen.h"
#include "platform/sdl2/DisplayScale.h"
#include "platform/sdl2/ForeignWindow.h"
#include "platform/sdl2/SdlBackend.h"

namespace {
// Sets SDL up on the desktop; false, with SDL shut down again and the reason in `error`, when it cannot.
bool StartSdl(std::string& error);
}  // namespace

std::unique_ptr<Backend> CreateDesktopBackend(std::string& error) {
  if (!StartSdl(error)) return nullptr;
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

std::unique_ptr<Backend> CreateModuleBackend(std::uint64_t windowId, std::string& error) {
  // The daemons that give a module its window are X11 programs.
  SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
  ForeignWindow::WatchXErrors();
  if (!StartSdl(error)) return nullptr;
  if (SDL_strcmp(SDL_GetCurrentVideoDriver(), "x11") != 0) {
    error = std::string("a module draws in an X11 window, not with SDL's ") + SDL_GetCurrentVideoDriver() + " driver";
    SDL_Quit();
    return nullptr;
  }
  std::unique_ptr<ForeignWindow> window = ForeignWindow::Open(windowId, error);
  if (!window) {
    SDL_Quit();
    return nullptr;
  }
  // The daemon's window is one screen pixel per pixel, whatever its size.
  InstallScreen(window->Width(), window->Height());
  auto backend = std::make_unique<SdlBackend>(SDL_Rect{0, 0, window->Width(), window->Height()}, 1);
  backend->ShowInForeignWindow(std::move(window));
  return backend;
}

namespace {
bool StartSdl(std::string& error) {
  // Measured on Xvfb without a GPU (bench/SdlPresentPathBench.cpp), a whole
  // 1024 x 768 present: plain window surface 0.34 ms, accelerated
  // framebuffer (software OpenGL) 3.5 ms, streaming texture 0.51 ms with the
  // software renderer and 2.5 ms with OpenGL. So the plain surface. A hint
  // set in the environment still wins.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  // The desktop's blanking is held off only while the saver runs, not for as long as SDL is up.
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  // A protected saver keeps running behind its prompt when it loses the focus.
  SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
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
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    const std::string why = SDL_GetError();
    error = chosen || why.empty() ? std::string("cannot open a display: ") + why : noDisplay() + " (" + why + ")";
    SDL_Quit();
    return false;
  }
  // SDL falls back on drivers that show nothing; a screen saver nobody sees is no success.
  const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  if ((driver == "offscreen" || driver == "dummy") && !chosen) {
    error = noDisplay();
    SDL_Quit();
    return false;
  }
  return true;
}
}  // namespace

// SDL's session-bus connection stays in libdbus's process-wide cache after
// SDL_Quit; the leak checker of sanitized builds is told so, nothing else.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }
