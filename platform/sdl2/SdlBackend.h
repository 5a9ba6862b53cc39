// The desktop backend: real time, SDL's event queue turned into the
// platform's input events, the display and the audio device.
#pragma once

#include <SDL.h>

#include <deque>
#include <memory>

#include "platform/Backend.h"
#include "platform/sdl2/ForeignWindow.h"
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
  void SetScreenSaverRunning(bool running) override;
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

  Uint64 m_start;
  std::unique_ptr<SdlDisplay> m_display;
  SdlAudio m_audio;
  std::deque<InputEvent> m_pending;
  bool m_active = false;
  bool m_quitSent = false;
  std::unique_ptr<ForeignWindow> m_foreign;
  bool m_resized = false;
};
