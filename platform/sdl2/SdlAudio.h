// Sound on the desktop's audio device: one WAVE image at a time, played in
// the background from SDL's queue. Without a device everything stays silent.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <span>

class SdlAudio {
 public:
  SdlAudio() = default;
  SdlAudio(const SdlAudio&) = delete;
  SdlAudio& operator=(const SdlAudio&) = delete;
  ~SdlAudio();

  // Replaces what plays by the RIFF WAVE image; false when the image cannot
  // be read or no device could be opened.
  bool Play(std::span<const std::uint8_t> wave);
  void Stop();
  bool Playing();
  // A short tone, unless a sound is playing.
  void Beep();
  // Called while the program waits: a device that has had nothing to play for a moment is
  // closed, so that its thread stops waking to feed it silence and the sound server may let
  // the card sleep. The next sound opens it again.
  void LetGoWhenIdle();

 private:
  bool Open();
  bool Queue(const SDL_AudioSpec& from, const std::uint8_t* data, std::uint32_t length);

  SDL_AudioDeviceID m_device = 0;
  SDL_AudioSpec m_spec{};
  bool m_tried = false;
  bool m_opened = false;  // a device was opened once: one closed for idleness may be opened again
  Uint64 m_idleSince = 0;  // SDL ticks when the queue was first seen empty; 0 while it plays
  bool m_subsystem = false;
};
