#include "platform/sdl2/SdlDisplay.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <fstream>
#include <limits>
#include <optional>

#include "platform/CoalesceRects.h"
#include "platform/FloorDiv.h"
#include "platform/sdl2/WindowManager.h"

namespace {

std::int16_t Clamp16(int v) {
  return static_cast<std::int16_t>(
      std::clamp(v, int{std::numeric_limits<std::int16_t>::min()}, int{std::numeric_limits<std::int16_t>::max()}));
}

RECT Intersect(const RECT& a, const RECT& b) {
  RECT r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
  if (r.right <= r.left || r.bottom <= r.top) return RECT{};
  return r;
}

bool Empty(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

// Formats other than 32-bit ones are reached through this one.
constexpr Uint32 kStagingFormat = SDL_PIXELFORMAT_RGB888;

class SurfaceLock {
 public:
  explicit SurfaceLock(SDL_Surface* s) : m_surface(SDL_MUSTLOCK(s) ? s : nullptr) {
    if (m_surface && SDL_LockSurface(m_surface) != 0) m_surface = nullptr;
  }
  SurfaceLock(const SurfaceLock&) = delete;
  SurfaceLock& operator=(const SurfaceLock&) = delete;
  ~SurfaceLock() {
    if (m_surface) SDL_UnlockSurface(m_surface);
  }

 private:
  SDL_Surface* m_surface;
};

// Our own caption bar moves the borderless window, as the system's would.
SDL_HitTestResult CaptionHitTest(SDL_Window*, const SDL_Point* point, void* data) {
  const auto* bar = static_cast<const SDL_Rect*>(data);
  return SDL_PointInRect(point, bar) ? SDL_HITTEST_DRAGGABLE : SDL_HITTEST_NORMAL;
}

}  // namespace

void SdlDisplay::SetDragArea(Shown& shown, const RECT& area) const {
  if (!shown.dragArea) shown.dragArea = std::make_unique<SDL_Rect>();
  *shown.dragArea = SDL_Rect{area.left * m_scale, area.top * m_scale, (area.right - area.left) * m_scale,
                             (area.bottom - area.top) * m_scale};
  SDL_SetWindowHitTest(shown.window.get(), Empty(area) ? nullptr : CaptionHitTest, shown.dragArea.get());
}

SdlDisplay::SdlDisplay(SDL_Rect primary, int scale) : m_primary(primary), m_scale(std::max(scale, 1)) {}

SdlDisplay::~SdlDisplay() {
  SetGrab(false);
  m_shown.clear();
  SDL_ShowCursor(SDL_ENABLE);
}

SdlDisplay::Shown* SdlDisplay::Find(HWND hwnd) {
  auto it = std::find_if(m_shown.begin(), m_shown.end(), [hwnd](const Shown& s) { return s.hwnd == hwnd; });
  return it != m_shown.end() ? &*it : nullptr;
}

const SdlDisplay::Shown* SdlDisplay::FindId(Uint32 windowId) const {
  auto it = std::find_if(m_shown.begin(), m_shown.end(),
                         [windowId](const Shown& s) { return SDL_GetWindowID(s.window.get()) == windowId; });
  return it != m_shown.end() ? &*it : nullptr;
}

bool SdlDisplay::Owns(Uint32 windowId) const { return FindId(windowId) != nullptr; }

bool SdlDisplay::AnyFocused() const {
  return std::any_of(m_shown.begin(), m_shown.end(),
                     [](const Shown& s) { return (SDL_GetWindowFlags(s.window.get()) & SDL_WINDOW_INPUT_FOCUS) != 0; });
}

SDL_Window* SdlDisplay::FullScreenWindow() const {
  for (const Shown& s : m_shown)
    if (s.fullScreen && s.hwnd) return s.window.get();
  return nullptr;
}

SDL_Window* SdlDisplay::AnyWindow() const { return m_shown.empty() ? nullptr : m_shown.front().window.get(); }

HWND SdlDisplay::WindowFor(Uint32 windowId) const {
  const Shown* s = FindId(windowId);
  if (!s) return nullptr;
  if (s->hwnd) return s->hwnd;
  for (const Shown& main : m_shown)
    if (main.fullScreen && main.hwnd) return main.hwnd;
  return nullptr;
}

// Created at the display's bounds: without a window manager a full-screen
// window created at 0 x 0 stays 1 x 1. The full-screen state is asked for
// only from a window manager that takes it: SDL waits up to 100 ms for an
// answer, which on a plain X server never comes and only delays the first
// frame. There a borderless window at the bounds covers the display as well.
SdlDisplay::Shown SdlDisplay::MakeFullScreen(HWND hwnd, const std::string& title, SDL_Rect bounds, RECT rect) {
  if (m_adoptForeign) {
    Shown s;
    s.hwnd = hwnd;
    s.fullScreen = true;
    s.rect = rect;
    if (hwnd) s.window.reset(m_adoptForeign());
    return s;
  }
  if (!m_windowManager) m_windowManager = WindowManagerTakesFullScreen();
  Shown s;
  s.hwnd = hwnd;
  s.fullScreen = true;
  s.rect = rect;
  s.desktop = SDL_Point{bounds.x, bounds.y};
  const Uint32 mode = *m_windowManager ? Uint32{SDL_WINDOW_FULLSCREEN_DESKTOP} : Uint32{SDL_WINDOW_BORDERLESS};
  s.window.reset(SDL_CreateWindow(title.c_str(), bounds.x, bounds.y, bounds.w, bounds.h,
                                  mode | SDL_WINDOW_ALWAYS_ON_TOP | SDL_WINDOW_SHOWN));
  return s;
}

void SdlDisplay::Update(const std::vector<TopLevelWindowInfo>& windows) {
  const auto full = std::find_if(windows.begin(), windows.end(),
                                 [](const TopLevelWindowInfo& w) { return w.visible && w.fullScreen; });
  std::vector<Shown> next;
  auto take = [&](HWND hwnd, bool fullScreen) -> std::optional<Shown> {
    auto it = std::find_if(m_shown.begin(), m_shown.end(),
                           [&](const Shown& s) { return s.hwnd == hwnd && s.fullScreen == fullScreen; });
    if (it == m_shown.end()) return std::nullopt;
    Shown s = std::move(*it);
    m_shown.erase(it);
    return s;
  };

  bool created = false;
  if (full != windows.end()) {
    // A foreign window's size is the screen's, which follows it.
    const RECT whole = m_adoptForeign && HasScreen()
                           ? RECT{0, 0, Clamp16(TheScreen().Width()), Clamp16(TheScreen().Height())}
                           : RECT{0, 0, Clamp16(m_primary.w / m_scale), Clamp16(m_primary.h / m_scale)};
    std::optional<Shown> main = take(full->hwnd, true);
    if (!main) {
      main = MakeFullScreen(full->hwnd, full->title, m_primary, whole);
      created = true;
    } else if (!m_adoptForeign && full->title != SDL_GetWindowTitle(main->window.get())) {
      // (A foreign window keeps its owner's title.)
      SDL_SetWindowTitle(main->window.get(), full->title.c_str());
    }
    if (main->window) next.push_back(std::move(*main));
    // Nothing of the desktop shows on the other displays while the saver runs.
    // SDL finds displays through RandR; Xvfb offers a single output there (and
    // its Xinerama screens all sit at 0, 0), so only a real multi-head desktop
    // takes this path.
    for (int d = 0; d < SDL_GetNumVideoDisplays() && !m_adoptForeign; ++d) {
      SDL_Rect bounds;
      if (SDL_GetDisplayBounds(d, &bounds) != 0 || SDL_RectEquals(&bounds, &m_primary)) continue;
      auto it = std::find_if(m_shown.begin(), m_shown.end(), [&](const Shown& s) {
        return !s.hwnd && s.desktop.x == bounds.x && s.desktop.y == bounds.y;
      });
      if (it != m_shown.end()) {
        next.push_back(std::move(*it));
        m_shown.erase(it);
      } else if (Shown cover = MakeFullScreen(nullptr, "", bounds, RECT{}); cover.window) {
        next.push_back(std::move(cover));
      }
    }
  } else {
    for (const TopLevelWindowInfo& w : windows) {
      if (!w.visible || Empty(w.rect)) continue;
      const SDL_Point at{m_primary.x + w.rect.left * m_scale, m_primary.y + w.rect.top * m_scale};
      const int width = (w.rect.right - w.rect.left) * m_scale;
      const int height = (w.rect.bottom - w.rect.top) * m_scale;
      std::optional<Shown> s = take(w.hwnd, false);
      if (!s) {
        Shown fresh;
        fresh.hwnd = w.hwnd;
        // A window that draws its own caption and frame gets no second one from the window manager.
        const Uint32 flags = SDL_WINDOW_SHOWN | (Empty(w.dragArea) ? 0u : Uint32{SDL_WINDOW_BORDERLESS});
        fresh.window.reset(SDL_CreateWindow(w.title.c_str(), at.x, at.y, width, height, flags));
        if (!fresh.window) continue;
        s = std::move(fresh);
        created = true;
      } else {
        if (w.title != SDL_GetWindowTitle(s->window.get())) SDL_SetWindowTitle(s->window.get(), w.title.c_str());
        if (!(w.rect == s->rect)) {
          SDL_SetWindowPosition(s->window.get(), at.x, at.y);
          SDL_SetWindowSize(s->window.get(), width, height);
          s->needsAll = true;
        }
      }
      if (!s->dragArea || !(s->dragRect == w.dragArea)) {
        SetDragArea(*s, w.dragArea);
        s->dragRect = w.dragArea;
      }
      s->rect = w.rect;
      s->desktop = at;
      next.push_back(std::move(*s));
    }
  }
  m_shown.clear();  // what is left is no longer shown
  m_shown = std::move(next);

  const auto active = std::find_if(windows.begin(), windows.end(), [](const TopLevelWindowInfo& w) { return w.active; });
  const HWND activeNow = active != windows.end() ? active->hwnd : nullptr;
  // A foreign window is never raised or focused: the daemon owns it, the keyboard and the pointer.
  if (created && !m_shown.empty() && !m_adoptForeign) {
    // The window on top takes the keyboard, in run mode the full-screen one.
    SDL_Window* top = FullScreenWindow() ? FullScreenWindow() : m_shown.front().window.get();
    SDL_RaiseWindow(top);
    SDL_SetWindowInputFocus(top);
  } else if (!m_adoptForeign && activeNow && activeNow != m_active && !FullScreenWindow()) {
    // The program moved its activation (a message box ended and its owner is
    // active again): the desktop's keyboard follows. Without a window manager
    // nobody else gives the focus back; the server only drops it with the window.
    if (Shown* s = Find(activeNow)) {
      SDL_RaiseWindow(s->window.get());
      SDL_SetWindowInputFocus(s->window.get());
    }
  }
  m_active = activeNow;
  SetGrab(m_grab);
  // The pointer stays hidden over the scene unless a dialog sits over it.
  m_dialogOverScene = full != windows.end() &&
                      std::any_of(windows.begin(), full, [](const TopLevelWindowInfo& w) { return w.visible; });
  ApplyCursor();
  if (m_lastScreen && HasScreen() && m_lastScreen == &TheScreen())
    for (Shown& s : m_shown)
      if (s.needsAll) DrawInto(s, TheScreen(), {});
}

void SdlDisplay::SetGrab(bool grab) {
  m_grab = grab;
  if (m_adoptForeign) return;
  if (SDL_Window* w = FullScreenWindow()) {
    SDL_SetWindowKeyboardGrab(w, grab ? SDL_TRUE : SDL_FALSE);
    SDL_SetWindowMouseGrab(w, grab ? SDL_TRUE : SDL_FALSE);
  }
}

void SdlDisplay::SetCursorWanted(bool visible) {
  m_cursorWanted = visible;
  ApplyCursor();
}

void SdlDisplay::ApplyCursor() {
  if (m_adoptForeign) return;
  const bool visible = m_cursorWanted && (!FullScreenWindow() || m_dialogOverScene);
  SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
}

std::optional<POINT> SdlDisplay::ToScreen(Uint32 windowId, int x, int y) const {
  const Shown* s = FindId(windowId);
  if (!s) return std::nullopt;
  if (s->hwnd) return POINT{Clamp16(s->rect.left + FloorDiv(x, m_scale)), Clamp16(s->rect.top + FloorDiv(y, m_scale))};
  // A cover of another display: a position beside the screen, as the desktop lies.
  return POINT{Clamp16(FloorDiv(s->desktop.x - m_primary.x + x, m_scale)),
               Clamp16(FloorDiv(s->desktop.y - m_primary.y + y, m_scale))};
}

void SdlDisplay::Exposed(Uint32 windowId) {
  auto it = std::find_if(m_shown.begin(), m_shown.end(),
                         [windowId](const Shown& s) { return SDL_GetWindowID(s.window.get()) == windowId; });
  if (it == m_shown.end()) return;
  it->needsAll = true;
  if (HasScreen()) TheScreen().CheckBacking();  // read between messages
  // The screen keeps every pixel, so the window is restored without asking anyone to repaint.
  if (m_lastScreen && HasScreen() && m_lastScreen == &TheScreen()) DrawInto(*it, TheScreen(), {});
}

void SdlDisplay::Present(PaletteScreen& screen) {
  screen.TakeDirty(m_dirty);
  m_lastScreen = &screen;
  if (!m_tableValid || !(screen.HardwarePalette() == m_palette)) {
    m_palette = screen.HardwarePalette();
    m_tableValid = false;
  }
  for (Shown& s : m_shown)
    if (s.needsAll || !m_dirty.empty()) DrawInto(s, screen, m_dirty);
}

SharedWindowPixels* SdlDisplay::SharedPixels(Shown& shown) {
  int width = 0, height = 0;
  SDL_GetWindowSize(shown.window.get(), &width, &height);
  if (shown.shared && (shown.shared->Width() != width || shown.shared->Height() != height)) {
    shown.shared.reset();
    shown.needsAll = true;
  }
  if (!shown.shared && !shown.sharingRefused) {
    shown.shared = SharedWindowPixels::For(shown.window.get(), width, height);
    shown.sharingRefused = !shown.shared;
    shown.needsAll = true;
  }
  return shown.shared.get();
}

void SdlDisplay::DrawInto(Shown& shown, const PaletteScreen& screen, std::span<const RECT> dirty) {
  if (!shown.hwnd) {
    SDL_Surface* surface = SDL_GetWindowSurface(shown.window.get());
    if (!surface) return;  // tried again on the next present
    if (shown.needsAll) {
      SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
      SDL_UpdateWindowSurface(shown.window.get());
      shown.needsAll = false;
    }
    return;
  }

  SharedWindowPixels* shared = SharedPixels(shown);
  SDL_Surface* surface = shared ? nullptr : SDL_GetWindowSurface(shown.window.get());
  if (!shared && !surface) return;  // tried again on the next present
  const Uint32 windowFormat = shared ? shared->Format() : surface->format->format;
  const bool direct = shared || surface->format->BytesPerPixel == 4;
  const Uint32 format = direct ? windowFormat : kStagingFormat;
  if (!m_tableValid || format != m_format) {
    SDL_PixelFormat* pf = SDL_AllocFormat(format);
    if (!pf) return;
    PixelTable table{};
    for (int i = 0; i < 256; ++i) table[i] = SDL_MapRGB(pf, m_palette[i].peRed, m_palette[i].peGreen, m_palette[i].peBlue);
    // The window's own pixels are only handed to the display server: streamed past the cache.
    // The staging rows are read back at once by SDL's conversion: kept in it.
    m_converter = RowConverter(table, direct ? RowConverter::Best() : RowConverter::BestCached());
    SDL_FreeFormat(pf);
    m_format = format;
    m_tableValid = true;
  }

  std::vector<RECT>& areas = m_areas;
  areas.clear();
  if (shown.needsAll) {
    // The margins beyond the screen's last whole pixel stay black.
    if (shared) {
      shared->Clear();
    } else {
      SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
    }
    areas.push_back(shown.rect);
  } else {
    for (const RECT& r : dirty)
      if (RECT a = Intersect(r, shown.rect); !Empty(a)) areas.push_back(a);
  }
  if (areas.empty()) return;

  std::vector<SDL_Rect>& updated = m_updated;
  updated.clear();
  {
    std::optional<SurfaceLock> lock;
    if (surface) lock.emplace(surface);
    auto* pixels = shared ? shared->Pixels() : static_cast<std::uint8_t*>(surface->pixels);
    const int pitch = shared ? shared->Pitch() : surface->pitch;
    const int targetWidth = shared ? shared->Width() : surface->w;
    const int targetHeight = shared ? shared->Height() : surface->h;
    // A streaming converter is given whole lines of the window's pixels to write. Widened, the
    // areas of sprites that meet overlap by whole lines, so they are made disjoint: each line
    // is then converted and streamed once. A converter that writes through the cache gets them
    // coalesced instead, which costs less than making them disjoint and leaves little more to
    // convert twice.
    if (direct && m_scale == 1 && m_converter.Streams()) {
      for (RECT& a : areas) a = WidenToTargetLines(a, shown.rect, shown.rect.left, pixels, pitch);
      CoverDisjointly(areas, m_coverScratch);
    } else {
      CoalesceRects(areas, m_coalesceScratch);
    }
    for (const RECT& a : areas) {
      RECT done;
      if (direct) {
        done = ConvertArea(screen, a, m_converter, shown.rect.left, shown.rect.top, m_scale, pixels, pitch,
                           targetWidth, targetHeight, false);
      } else {
        const int w = (a.right - a.left) * m_scale;
        const int h = (a.bottom - a.top) * m_scale;
        m_staging.resize(static_cast<std::size_t>(w) * h);
        const RECT part = ConvertArea(screen, a, m_converter, a.left, a.top, m_scale,
                                      reinterpret_cast<std::uint8_t*>(m_staging.data()), w * 4, w, h);
        const int dx = (a.left - shown.rect.left) * m_scale;
        const int dy = (a.top - shown.rect.top) * m_scale;
        const int cw = std::min(part.right - part.left, targetWidth - dx);
        const int ch = std::min(part.bottom - part.top, targetHeight - dy);
        if (cw <= 0 || ch <= 0) continue;
        SDL_ConvertPixels(cw, ch, kStagingFormat, m_staging.data(), w * 4, surface->format->format,
                          pixels + static_cast<std::ptrdiff_t>(dy) * pitch + dx * surface->format->BytesPerPixel,
                          pitch);
        done = RECT{Clamp16(dx), Clamp16(dy), Clamp16(dx + cw), Clamp16(dy + ch)};
      }
      if (!Empty(done)) updated.push_back(SDL_Rect{done.left, done.top, done.right - done.left, done.bottom - done.top});
    }
    if (direct && m_converter.Streams()) RowConverter::FenceStreams();
  }
  if (shared) {
    if (shown.needsAll) {
      const SDL_Rect all{0, 0, shared->Width(), shared->Height()};
      shared->Show({&all, 1});
    } else {
      shared->Show(updated);
    }
    shown.needsAll = false;
  } else if (shown.needsAll) {
    SDL_UpdateWindowSurface(shown.window.get());
    shown.needsAll = false;
  } else if (!updated.empty()) {
    SDL_UpdateWindowSurfaceRects(shown.window.get(), updated.data(), static_cast<int>(updated.size()));
  }
  if (shown.fullScreen) NoteFirstFrame();
}

// SDL's X11 update and the shared put both return once the server has the pixels, so this
// is when the first frame reached the screen. Only tools/measure-desktop.sh asks for it.
void SdlDisplay::NoteFirstFrame() {
  if (m_firstFrameNoted) return;
  m_firstFrameNoted = true;
  const char* file = SDL_getenv("ZUMBLY_FIRST_FRAME_FILE");
  if (!file || !*file) return;
  const auto now = std::chrono::duration_cast<std::chrono::nanoseconds>(
      std::chrono::system_clock::now().time_since_epoch());
  std::ofstream(file) << now.count() << '\n';
}
