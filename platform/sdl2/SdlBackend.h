// The desktop backend: real time, SDL's event queue turned into the
// platform's input events, the display and the audio device.
#pragma once

#include <SDL.h>

#include <deque>
#include <memory>
#include <optional>

#include "platform/Backend.h"
#include "platform/sdl2/DisplayWait.h"
#include "platform/sdl2/ForeignWindow.h"
#include "platform/sdl2/ProtectedWindowGuard.h"
#include "platform/sdl2/SdlAudio.h"
#include "platform/sdl2/SdlDisplay.h"

class SdlBackend final : public Backend {
 public:
  // SDL's video subsystem must be initialised; the backend shuts SDL down when destroyed.
  SdlBackend(SDL_Rect primary, int scale);
  SdlBackend(const SdlBackend&) = delete;
  SdlBackend& operator=(const SdlBackend&) = delete;
  ~SdlBackend() override;

  DWORD Now() override;
  void WaitForEvent(std::optional<DWORD> until) override;
  bool PollEvent(InputEvent& event) override;
  void Present(PaletteScreen& screen) override;
  void TopLevelWindowsChanged(const std::vector<TopLevelWindowInfo>& windows) override;
  // The running notice is left to the platform's own state (the Backend's
  // default): SDL's inhibit would on X suspend the server's blanking and
  // power-saving timers, so a saver started on idle kept the monitor lit.
  void SetCursorVisible(bool visible) override;
  void GrabInput(bool grab) override;
  void Beep(UINT type) override;
  bool PlaySound(std::span<const std::uint8_t> wave) override;
  void StopSound() override;
  bool SoundPlaying() override;
  bool TakeResize(int& width, int& height) override;

  // Module mode: the screen is shown in this window of another program instead of windows of our own.
  void ShowInForeignWindow(std::unique_ptr<ForeignWindow> window);

 private:
  void Translate(const SDL_Event& e);
  void TranslateWindowEvent(const SDL_WindowEvent& e);
  void QueueQuitOnce();
  bool FocusComingBack() const;
  // The guard follows the run-mode window while the input is held.
  void FollowGuard();

  Uint64 m_start;
  SDL_Rect m_primary;
  std::unique_ptr<SdlDisplay> m_display;
  SdlAudio m_audio;
  std::deque<InputEvent> m_pending;
  bool m_active = false;
  bool m_quitSent = false;
  std::unique_ptr<ForeignWindow> m_foreign;
  bool m_resized = false;
  bool m_grab = false;
  ProtectedWindowGuard m_guard;
  std::optional<DisplayWait> m_wait;  // made at the first wait with a window shown
  bool m_pumpDue = true;
  Uint64 m_lastPump = 0;
  static constexpr Uint64 kPumpIntervalMs = 5;
};
