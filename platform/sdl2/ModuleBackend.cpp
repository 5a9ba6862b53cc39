// Module mode on the desktop backend: SDL set up as for the desktop, the
// screen made the size of the foreign window and shown only in it.
#include <SDL.h>
#include <signal.h>

#include <string>

#include "platform/DesktopBackend.h"
#include "platform/Screen.h"
#include "platform/sdl2/ForeignWindow.h"
#include "platform/sdl2/SdlBackend.h"

std::unique_ptr<Backend> CreateModuleBackend(std::uint64_t windowId, std::string& error) {
  // The daemons that give a module its window are X11 programs.
  SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
  ForeignWindow::WatchXErrors();
  // The daemon may end a module as soon as it has started it. Until SDL has put in the handlers
  // that make SIGTERM and SIGINT a quit, they wait; after, they are let through even where the
  // starting program had them blocked.
  sigset_t ending;
  sigemptyset(&ending);
  sigaddset(&ending, SIGTERM);
  sigaddset(&ending, SIGINT);
  pthread_sigmask(SIG_BLOCK, &ending, nullptr);
  std::unique_ptr<Backend> desktop = CreateDesktopBackend(error);
  pthread_sigmask(SIG_UNBLOCK, &ending, nullptr);
  if (!desktop) return nullptr;
  auto* backend = static_cast<SdlBackend*>(desktop.get());
  if (SDL_strcmp(SDL_GetCurrentVideoDriver(), "x11") != 0) {
    error = std::string("a module draws in an X11 window, not with SDL's ") + SDL_GetCurrentVideoDriver() + " driver";
    return nullptr;
  }
  std::unique_ptr<ForeignWindow> window = ForeignWindow::Open(windowId, error);
  if (!window) return nullptr;
  // The window is one screen pixel per pixel, whatever its size.
  InstallScreen(window->Width(), window->Height());
  backend->ShowInForeignWindow(std::move(window));
  return desktop;
}
