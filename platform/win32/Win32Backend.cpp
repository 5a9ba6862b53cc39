/*
 * Connects the platform's event loop, palette screen and window list to the native desktop and the
 * sound player. Input is pulled from the desktop one event at a time, while window lists and
 * pixels are pushed to it. Present keeps a full 32-bit copy of the screen between frames, so a
 * later frame converts only what changed.
 */
#include "platform/win32/Win32Backend.h"

#include <cstdint>
#include <vector>

#include "platform/CoalesceRects.h"
#include "platform/DesktopBackend.h"
#include "platform/Screen.h"
#include "platform/sdl2/PaletteConversion.h"  // plain C++: the same converters as the SDL display
#include "platform/win32/WaveSound.h"
#include "platform/win32/Win32Desktop.h"

namespace {

win32::NativeRect ToNative(const RECT& r) { return win32::NativeRect{r.left, r.top, r.right, r.bottom}; }

InputEvent FromNative(const win32::NativeInput& in) {
  InputEvent e;
  e.kind = static_cast<InputEvent::Kind>(static_cast<int>(in.kind));
  e.vk = in.vk;
  e.alt = in.alt;
  e.shift = in.shift;
  e.ctrl = in.ctrl;
  e.ch = in.ch;
  e.x = in.x;
  e.y = in.y;
  e.button = in.button;
  // For a Close event this is the id that TopLevelWindowsChanged made from the platform's own
  // hwnd, so the cast restores that value; it is not the handle of the native window.
  e.window = reinterpret_cast<HWND>(in.window);
  return e;
}

// The two enumerations list the same kinds in the same order.
static_assert(static_cast<int>(win32::NativeInput::Kind::Quit) == static_cast<int>(InputEvent::Kind::Quit));
static_assert(static_cast<int>(win32::NativeInput::Kind::Char) == static_cast<int>(InputEvent::Kind::Char));
static_assert(static_cast<int>(win32::NativeInput::Kind::Close) == static_cast<int>(InputEvent::Kind::Close));
static_assert(static_cast<int>(win32::NativeInput::Kind::AppActivated) ==
              static_cast<int>(InputEvent::Kind::AppActivated));

class Win32Backend final : public Backend {
 public:
  explicit Win32Backend(std::unique_ptr<win32::Win32Desktop> desktop) : m_desktop(std::move(desktop)) {}

  DWORD Now() override { return m_desktop->Now(); }
  // The deadline is on Now()'s clock, which wraps at 32 bits; the desktop takes the signed
  // difference, so at 0xFFFFFFFB a deadline of 5 is 10 ms away. The wait can also end earlier, on
  // input or to look after a preview's host.
  void WaitForEvent(std::optional<DWORD> until) override { m_desktop->Wait(until); }
  bool PollEvent(InputEvent& event) override {
    win32::NativeInput in;
    if (!m_desktop->Poll(in)) return false;
    event = FromNative(in);
    return true;
  }

  // The changed rectangles go through the palette here, with the fastest converter the processor
  // has, into a 32-bit copy of the screen that GDI then copies as it is: measured under Wine, handing
  // GDI the 8-bit pixels with a colour table spent a third of the saver's time in GDI's own conversion.
  void Present(PaletteScreen& screen) override {
    // A new palette changes the colour of pixels no dirty rectangle covers, and the first frame
    // has no earlier copy to build on; both need the whole screen converted.
    const bool all = screen.PaletteChanged() || !m_shownOnce;
    screen.TakeDirty(m_dirty);
    CoalesceRects(m_dirty, m_coalesceScratch);
    if (!all && m_dirty.empty()) return;
    const std::size_t size = static_cast<std::size_t>(screen.Width()) * screen.Height();
    if (m_pixels.size() != size) m_pixels.assign(size, 0);
    if (all) {
      m_converter.SetTable(MakePixelTable(screen.HardwarePalette(), PixelLayout{}));
      Convert(screen, RECT{0, 0, static_cast<std::int16_t>(screen.Width()), static_cast<std::int16_t>(screen.Height())});
    } else {
      for (const RECT& r : m_dirty) Convert(screen, r);
    }
    m_native.clear();
    for (const RECT& r : m_dirty) m_native.push_back(ToNative(r));
    // The desktop keeps this pointer and repaints from it on WM_PAINT, so m_pixels must stay in
    // place after the call. When all is true it redraws its windows whole and ignores the
    // rectangles.
    m_desktop->Present(win32::NativeScreen{m_pixels.data(), screen.Width(), screen.Height()}, m_native, all);
    m_shownOnce = true;
  }

  void TopLevelWindowsChanged(const std::vector<TopLevelWindowInfo>& windows) override {
    std::vector<win32::NativeWindowInfo> native;
    native.reserve(windows.size());
    for (const TopLevelWindowInfo& w : windows) {
      // The order of the list is kept because it carries meaning: the desktop takes a visible
      // window listed before the full-screen one as a dialog lying over it.
      native.push_back(win32::NativeWindowInfo{reinterpret_cast<std::uintptr_t>(w.hwnd), w.title, ToNative(w.rect),
                                               w.visible, w.topmost, w.fullScreen, ToNative(w.dragArea)});
    }
    m_desktop->Update(native);
  }

  void SetScreenSaverRunning(bool running) override { win32::NoteScreenSaverRunning(running); }
  void SetCursorVisible(bool visible) override { m_desktop->SetCursorVisible(visible); }
  void GrabInput(bool grab) override { m_desktop->Grab(grab); }
  void Beep(UINT type) override { m_sound.Beep(type); }
  bool PlaySound(std::span<const std::uint8_t> wave) override { return m_sound.Play(wave); }
  void StopSound() override { m_sound.Stop(); }
  bool SoundPlaying() override { return m_sound.Playing(); }

 private:
  void Convert(const PaletteScreen& screen, const RECT& r) {
    // The copy is at the screen's own size, 4 bytes a pixel, so a row of 640 pixels takes 2560
    // bytes; enlarging is left to the desktop's drawing.
    ConvertArea(screen, r, m_converter, 0, 0, 1, reinterpret_cast<std::uint8_t*>(m_pixels.data()), screen.Width() * 4,
                screen.Width(), screen.Height());
  }

  std::unique_ptr<win32::Win32Desktop> m_desktop;
  win32::WaveSound m_sound;
  // GDI reads the converted pixels back at once: a converter that keeps them in the cache.
  RowConverter m_converter{PixelTable{}, RowConverter::BestCached()};
  std::vector<std::uint32_t> m_pixels;
  std::vector<RECT> m_dirty;
  CoalesceScratch m_coalesceScratch;
  std::vector<win32::NativeRect> m_native;
  bool m_shownOnce = false;
};


}  // namespace

std::unique_ptr<Backend> CreateWin32Backend(const win32::HostWindow& host, std::string& error) {
  auto desktop = win32::Win32Desktop::Open(host, error);
  if (!desktop) return nullptr;
  // The size is known only once the desktop is open, and must be read before the pointer is moved
  // away below. If opening fails, no screen is installed.
  InstallScreen(desktop->ScreenWidth(), desktop->ScreenHeight());
  return std::make_unique<Win32Backend>(std::move(desktop));
}

std::unique_ptr<Backend> CreateDesktopBackend(std::string& error) { return CreateWin32Backend({}, error); }
