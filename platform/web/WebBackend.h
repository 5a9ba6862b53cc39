// The browser backend: the screen in a canvas, the page's input, the
// browser's clock and Web Audio. Waiting returns to the browser (the module
// is built with Asyncify), so the platform's message loop and the dialogs'
// modal loops run unchanged.
#pragma once

#include <cstdint>
#include <deque>
#include <vector>

#include "platform/Backend.h"
#include "platform/CoalesceRects.h"
#include "platform/web/CanvasLayout.h"

class WebBackend final : public Backend {
 public:
  // Sizes the canvas to the viewport and installs the platform screen at its size.
  WebBackend();

  DWORD Now() override;
  void WaitForEvent(std::optional<DWORD> until) override;
  bool PollEvent(InputEvent& event) override;
  void Present(PaletteScreen& screen) override;
  void SetScreenSaverRunning(bool running) override;
  void SetCursorVisible(bool visible) override;
  void Beep(UINT type) override;
  bool PlaySound(std::span<const std::uint8_t> wave) override;
  void StopSound() override;
  bool SoundPlaying() override;

  // Whether a new viewport size ends the session so that it can start again at that size. Off
  // by default: a dialog would lose what was typed, and a protected saver must not end unasked.
  void SetEndOnResize(bool end) { m_endOnResize = end; }
  // The viewport changed size since the screen was installed (the page then starts the saver again).
  bool ResizePending() const { return m_resizePending; }
  // The screen shown at the viewport's new size: the canvas and screen are made again, the picture black.
  void FollowViewport();

 private:
  double m_start;
  CanvasLayout m_layout;
  std::deque<InputEvent> m_pending;
  std::vector<std::uint32_t> m_rgba;  // the canvas's pixels, R G B A in memory order
  std::uint32_t m_table[256] = {};
  std::uint64_t m_paletteSerial = ~std::uint64_t{0};
  std::vector<RECT> m_dirty;
  CoalesceScratch m_coalesceScratch;
  bool m_resizePending = false;
  bool m_endOnResize = false;
  bool m_firstFrameMarked = false;
};
