// The platform's top-level windows as real desktop windows, each showing
// its part of the 8-bit screen through the hardware palette.
//
// Run mode (a visible full-screen window): one full-screen desktop window on
// the primary display shows the whole screen, dialogs over it included; the
// other displays get black full-screen windows. Otherwise every visible
// top-level window is a desktop window of its own at its rectangle.
#pragma once

#include <SDL.h>

#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/Backend.h"
#include "platform/CoalesceRects.h"
#include "platform/DisjointCover.h"
#include "platform/Screen.h"
#include "platform/sdl2/PaletteConversion.h"
#include "platform/sdl2/SharedWindowPixels.h"

class SdlDisplay {
 public:
  // primary: the primary display's bounds in desktop pixels; scale: desktop
  // pixels per screen pixel.
  SdlDisplay(SDL_Rect primary, int scale);
  SdlDisplay(const SdlDisplay&) = delete;
  SdlDisplay& operator=(const SdlDisplay&) = delete;
  ~SdlDisplay();

  void Update(const std::vector<TopLevelWindowInfo>& windows);
  void Present(PaletteScreen& screen);
  // The desktop window lost its contents: show them all again.
  void Exposed(Uint32 windowId);

  bool Owns(Uint32 windowId) const;
  // Whether one of our windows has the keyboard focus now.
  bool AnyFocused() const;
  // Screen coordinates of a pointer position inside one of our windows.
  std::optional<POINT> ToScreen(Uint32 windowId, int x, int y) const;
  // The run-mode window, or null.
  SDL_Window* FullScreenWindow() const;
  // Any window shown (its display connection is the one all use), or null.
  SDL_Window* AnyWindow() const;
  // The platform's window shown by one of ours (a cover of another display
  // stands for the run-mode window); null for a window not ours.
  HWND WindowFor(Uint32 windowId) const;
  void SetGrab(bool grab);
  void SetCursorWanted(bool visible);
  // Module mode: the run-mode window is shown in a window of another program,
  // which `adopt` makes an SDL window of; it is never raised, grabbed or given a cursor.
  void ShowInForeignWindow(std::function<SDL_Window*()> adopt) { m_adoptForeign = std::move(adopt); }

 private:
  struct WindowDeleter {
    void operator()(SDL_Window* w) const { SDL_DestroyWindow(w); }
  };
  struct Shown {
    HWND hwnd = nullptr;  // null for the black cover of another display
    std::unique_ptr<SDL_Window, WindowDeleter> window;
    // The window's pixels shared with the X server, where it can; SDL's window surface
    // otherwise. Declared after the window, so that it goes first.
    std::unique_ptr<SharedWindowPixels> shared;
    bool sharingRefused = false;
    RECT rect;          // screen pixels shown
    SDL_Point desktop{};  // where the window's top-left sits on the desktop
    bool fullScreen = false;
    bool needsAll = true;
    // The caption bar the program draws, in desktop pixels of the window; the hit
    // test reads it through a pointer, so it stays put when Shown moves.
    std::unique_ptr<SDL_Rect> dragArea;
    RECT dragRect;  // the same in screen pixels of the window, as last given
  };

  Shown* Find(HWND hwnd);
  const Shown* FindId(Uint32 windowId) const;
  Shown MakeFullScreen(HWND hwnd, const std::string& title, SDL_Rect bounds, RECT rect);
  void DrawInto(Shown& shown, const PaletteScreen& screen, std::span<const RECT> dirty);
  // The shown window's shared pixels at its present size, made again when that changed; null
  // where the server shares none.
  SharedWindowPixels* SharedPixels(Shown& shown);
  void ApplyCursor();
  void SetDragArea(Shown& shown, const RECT& area) const;
  void NoteFirstFrame();

  SDL_Rect m_primary;
  int m_scale;
  // Asked once, when the first full-screen window is made.
  std::optional<bool> m_windowManager;
  std::vector<Shown> m_shown;
  HWND m_active = nullptr;  // the program's active window at the last update
  bool m_grab = false;
  bool m_cursorWanted = true;
  bool m_dialogOverScene = false;
  // Conversion table for the palette and pixel format last used.
  Palette256 m_palette{};
  Uint32 m_format = 0;
  // One lookup per pixel in a 1 KB table, in the form chosen for the processor's class: inside a
  // whole frame, with cold caches, the 512 KB pair table's misses cost more than its halved lookups save.
  // Made again with each table, streaming or not by where it writes.
  RowConverter m_converter;
  bool m_tableValid = false;
  std::vector<std::uint32_t> m_staging;
  // Kept between presents, so that a frame's present allocates nothing. The dirty rectangles
  // overlap where sprites meet. For a converter through the cache, those whose bounding box
  // costs no more are joined: made disjoint instead, they would convert a twentieth fewer
  // pixels, which in a whole cold frame saves less than the cutting costs. Widened to whole
  // lines for a streaming converter they overlap by twice as much, and are made disjoint.
  std::vector<RECT> m_dirty;
  CoalesceScratch m_coalesceScratch;
  DisjointCoverScratch m_coverScratch;
  std::vector<RECT> m_areas;
  std::vector<SDL_Rect> m_updated;
  const PaletteScreen* m_lastScreen = nullptr;
  bool m_firstFrameNoted = false;
  std::function<SDL_Window*()> m_adoptForeign;
};
