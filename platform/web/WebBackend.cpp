/*
 * Runs the platform on a browser page: browser records become queued InputEvents, and the screen's
 * dirty parts become canvas pixels. FollowViewport sets the layout, the installed screen and the
 * pixel buffer to one size; PollEvent clamps positions to it, and Present indexes the buffer by
 * the screen's width. PollEvent empties m_pending before it fetches another record, since one key
 * record can yield two events. With ending on resize enabled, a changed screen size queues Quit,
 * and FollowViewport clears the pending flag.
 */
#include "platform/web/WebBackend.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/CoalesceRects.h"
#include "platform/Screen.h"
#include "platform/web/BrowserBridge.h"
#include "platform/web/BrowserKeys.h"

namespace {

CanvasLayout CurrentLayout() {
  double w = 0, h = 0, dpr = 1;
  browser::Viewport(w, h, dpr);
  return LayoutForViewport(w, h, dpr);
}

}  // namespace

WebBackend::WebBackend() : m_start(0) {
  browser::Start();
  m_start = browser::NowMs();
  FollowViewport();
}

void WebBackend::FollowViewport() {
  m_layout = CurrentLayout();
  browser::SizeCanvas(m_layout.screenWidth, m_layout.screenHeight, m_layout.cssWidth, m_layout.cssHeight);
  InstallScreen(m_layout.screenWidth, m_layout.screenHeight);
  // Opaque black: alpha is the top byte of each word, so a zero fill would be transparent.
  m_rgba.assign(static_cast<std::size_t>(m_layout.screenWidth) * m_layout.screenHeight, 0xFF000000u);
  // The all-ones marker stands for no palette yet, so the next Present rebuilds the table even if
  // the new screen's serial matches the old one's.
  m_paletteSerial = ~std::uint64_t{0};
  m_resizePending = false;
}

// Going through 64 bits makes the count wrap modulo 2^32, after about 49.7 days; converting a
// larger double straight to DWORD would be undefined.
DWORD WebBackend::Now() { return static_cast<DWORD>(static_cast<std::int64_t>(browser::NowMs() - m_start)); }

void WebBackend::WaitForEvent(std::optional<DWORD> until) {
  // A key's Char event may still be queued; waiting now would hold it back until the browser
  // wakes.
  if (!m_pending.empty()) return;
  if (!until) {
    browser::WaitForEvent(-1);
    return;
  }
  // The difference read as signed survives the clock's wrap: a deadline of 5 at time 0xFFFFFFFB
  // leaves 10, and one passed 3 ms ago gives -3, waited for as 0.
  const auto left = static_cast<std::int32_t>(*until - Now());
  // Even a timer that is due waits for the browser once: the page must get to show the frame and run its events.
  browser::WaitForEvent(std::max(left, 0));
}

bool WebBackend::PollEvent(InputEvent& event) {
  while (m_pending.empty()) {
    browser::EventRecord r;
    if (!browser::NextEvent(r)) return false;
    if (r.kind == browser::EventRecord::Resize) {
      // Otherwise the screen keeps its size: the canvas stays where it is and the page scrolls nothing.
      if (m_resizePending || !m_endOnResize) continue;
      const CanvasLayout now = CurrentLayout();
      // Only whole screen pixels count: at dpr 1, a height going from 600 to 600.4 still gives 600
      // rows and ends nothing.
      m_resizePending = now.screenWidth != m_layout.screenWidth || now.screenHeight != m_layout.screenHeight;
      if (m_resizePending) m_pending.push_back(InputEvent{.kind = InputEvent::Kind::Quit});
      continue;
    }
    InputEvent in;
    in.alt = (r.modifiers & 1) != 0;
    in.shift = (r.modifiers & 2) != 0;
    in.ctrl = (r.modifiers & 4) != 0;
    // The layout is at least 1 x 1, so the clamp's range is never empty.
    in.x = std::clamp(r.x, 0, m_layout.screenWidth - 1);
    in.y = std::clamp(r.y, 0, m_layout.screenHeight - 1);
    in.button = r.button;
    switch (r.kind) {
      case browser::EventRecord::KeyDown:
      case browser::EventRecord::KeyUp: {
        in.kind = r.kind == browser::EventRecord::KeyDown ? InputEvent::Kind::KeyDown : InputEvent::Kind::KeyUp;
        in.vk = VirtualKeyFromBrowser(r.code, r.key);
        // A key without a name falls back on the low byte of keyCode; if that is 0 too, the record
        // is dropped along with its character.
        if (in.vk == 0) in.vk = static_cast<UINT>(r.keyCode & 0xFF);
        if (in.vk == 0) continue;
        m_pending.push_back(in);
        if (r.codePoint != 0) {
          if (const auto ch = Windows1252FromCodePoint(static_cast<char32_t>(r.codePoint))) {
            InputEvent c{.kind = InputEvent::Kind::Char, .alt = in.alt};
            c.ch = *ch;
            m_pending.push_back(c);
          }
        }
        break;
      }
      case browser::EventRecord::MouseMove: in.kind = InputEvent::Kind::MouseMove; m_pending.push_back(in); break;
      case browser::EventRecord::ButtonDown: in.kind = InputEvent::Kind::ButtonDown; m_pending.push_back(in); break;
      case browser::EventRecord::ButtonUp: in.kind = InputEvent::Kind::ButtonUp; m_pending.push_back(in); break;
      case browser::EventRecord::Blur: m_pending.push_back(InputEvent{.kind = InputEvent::Kind::AppDeactivated}); break;
      case browser::EventRecord::Focus: m_pending.push_back(InputEvent{.kind = InputEvent::Kind::AppActivated}); break;
      default: break;
    }
  }
  event = m_pending.front();
  m_pending.pop_front();
  return true;
}

void WebBackend::Present(PaletteScreen& screen) {
  if (!screen.HasDirty()) return;
  // A new palette, like a new screen, also leaves the whole screen dirty: only the table follows it here.
  if (screen.PaletteSerial() != m_paletteSerial) {
    const auto& palette = screen.HardwarePalette();
    for (int i = 0; i < 256; ++i) {
      // ImageData wants R, G, B, A in memory order: a little-endian word 0xAABBGGRR.
      m_table[i] = 0xFF000000u | (std::uint32_t{palette[i].peBlue} << 16) | (std::uint32_t{palette[i].peGreen} << 8) |
                   palette[i].peRed;
    }
    m_paletteSerial = screen.PaletteSerial();
  }
  screen.TakeDirty(m_dirty);
  CoalesceRects(m_dirty, m_coalesceScratch);
  const int w = screen.Width();
  const int h = screen.Height();
  const auto* rgba = reinterpret_cast<const std::uint8_t*>(m_rgba.data());
  for (const RECT& r : m_dirty) {
    const int left = std::max<int>(r.left, 0), top = std::max<int>(r.top, 0);
    const int right = std::min<int>(r.right, w), bottom = std::min<int>(r.bottom, h);
    if (left >= right || top >= bottom) continue;
    // Read where the screen keeps each part: a scene shown directly is read from its surface.
    PaletteScreen::Part parts[5];
    // The parts are not clipped again: each must lie inside the rectangle asked for, or the loop
    // below writes elsewhere in the buffer.
    const int n = std::as_const(screen).ShownParts(
        RECT{static_cast<std::int16_t>(left), static_cast<std::int16_t>(top), static_cast<std::int16_t>(right),
             static_cast<std::int16_t>(bottom)},
        parts);
    for (int p = 0; p < n; ++p) {
      const RECT& part = parts[p].rect;
      for (int y = part.top; y < part.bottom; ++y) {
        // Source rows count from the part's top, target rows from the screen's: for a part at (10,
        // 20) on a 640-wide screen, row 21 reads from first + pitch and writes from index 13450.
        const std::uint8_t* src = parts[p].first + (y - part.top) * parts[p].pitch;
        std::uint32_t* dst = m_rgba.data() + static_cast<std::size_t>(y) * w + part.left;
        for (int x = part.left; x < part.right; ++x) *dst++ = m_table[*src++];
      }
    }
    browser::PutRect(rgba, w, h, left, top, right - left, bottom - top);
  }
  // Marked after the pixels are put; a call with nothing dirty returned earlier and does not
  // count.
  if (!m_firstFrameMarked) {
    m_firstFrameMarked = true;
    browser::MarkFirstFrame();
  }
}

void WebBackend::SetScreenSaverRunning(bool running) { browser::KeepScreenOn(running); }
void WebBackend::SetCursorVisible(bool visible) { browser::SetCursorVisible(visible); }
void WebBackend::Beep(UINT) { browser::Beep(); }

bool WebBackend::PlaySound(std::span<const std::uint8_t> wave) {
  return browser::PlayWave(wave.data(), static_cast<int>(wave.size()));
}

void WebBackend::StopSound() { browser::StopSound(); }
bool WebBackend::SoundPlaying() { return browser::SoundPlaying(); }
