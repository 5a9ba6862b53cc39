/*
 * Decodes a WAVE image in memory, converts it to the device's own format and pushes it onto SDL's
 * audio queue, which plays in the background. Play and Beep both get their device from Open and
 * pass samples to Queue, which relies on the device and m_spec that Open set. A zero m_device
 * means closed, so the other methods test it first, and LetGoWhenIdle returns to that state after
 * a silence.
 */
#include "platform/sdl2/SdlAudio.h"

#include <cmath>
#include <memory>
#include <vector>

#include "platform/sdl2/QuietAlsa.h"

namespace {

struct StreamDeleter {
  void operator()(SDL_AudioStream* s) const { SDL_FreeAudioStream(s); }
};

struct WavDeleter {
  void operator()(Uint8* p) const { SDL_FreeWAV(p); }
};

}  // namespace

SdlAudio::~SdlAudio() {
  if (m_device != 0) SDL_CloseAudioDevice(m_device);
  if (m_subsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// Opened on first use: a program that plays nothing never touches the device.
bool SdlAudio::Open() {
  if (m_device != 0) return true;
  // A failed first attempt is final, but once a device has opened, later calls may try again.
  if (m_tried && !m_opened) return false;
  if (!m_tried) {
    m_tried = true;
    SilenceAlsaDiagnostics();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    m_subsystem = true;
  }
  m_idleSince = 0;
  SDL_AudioSpec want{};
  want.freq = 22050;
  want.format = AUDIO_S16SYS;
  want.channels = 1;
  want.samples = 512;
  // The device may keep its own rate, channels and format; m_spec receives them for Queue to
  // convert to.
  m_device = SDL_OpenAudioDevice(nullptr, 0, &want, &m_spec,
                                 SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE |
                                     SDL_AUDIO_ALLOW_FORMAT_CHANGE);
  m_opened = m_opened || m_device != 0;
  return m_device != 0;
}

void SdlAudio::LetGoWhenIdle() {
  // Long enough for the device's own buffer, filled from the queue, to have played out.
  constexpr Uint64 kCloseAfterMs = 500;
  if (m_device == 0) return;
  if (SDL_GetQueuedAudioSize(m_device) > 0) {
    m_idleSince = 0;
    return;
  }
  const Uint64 now = SDL_GetTicks64();
  // The first look at an empty queue only starts the clock: seen empty at tick 10000, the device
  // closes at the first call from 10500 on.
  if (m_idleSince == 0) {
    m_idleSince = now;
  } else if (now - m_idleSince >= kCloseAfterMs) {
    SDL_CloseAudioDevice(m_device);
    m_device = 0;
    m_idleSince = 0;
  }
}

bool SdlAudio::Queue(const SDL_AudioSpec& from, const std::uint8_t* data, std::uint32_t length) {
  std::unique_ptr<SDL_AudioStream, StreamDeleter> stream(
      SDL_NewAudioStream(from.format, from.channels, from.freq, m_spec.format, m_spec.channels, m_spec.freq));
  if (!stream) return false;
  if (SDL_AudioStreamPut(stream.get(), data, static_cast<int>(length)) != 0) return false;
  // Without the flush the stream could hold back the sound's last samples.
  if (SDL_AudioStreamFlush(stream.get()) != 0) return false;
  std::vector<std::uint8_t> converted(static_cast<std::size_t>(SDL_AudioStreamAvailable(stream.get())));
  const int got = SDL_AudioStreamGet(stream.get(), converted.data(), static_cast<int>(converted.size()));
  if (got <= 0) return false;
  // Cleared only after the conversion succeeded, so a failure before this leaves the current sound
  // playing.
  SDL_ClearQueuedAudio(m_device);
  if (SDL_QueueAudio(m_device, converted.data(), static_cast<Uint32>(got)) != 0) return false;
  // A device opens paused, and Stop and Playing pause it too.
  SDL_PauseAudioDevice(m_device, 0);
  return true;
}

bool SdlAudio::Play(std::span<const std::uint8_t> wave) {
  if (wave.empty()) return false;
  SDL_AudioSpec waveFormat{};
  Uint8* buffer = nullptr;
  Uint32 length = 0;
  SDL_RWops* rw = SDL_RWFromConstMem(wave.data(), static_cast<int>(wave.size()));
  // The 1 makes SDL close rw, even on failure.
  if (!rw || !SDL_LoadWAV_RW(rw, 1, &waveFormat, &buffer, &length)) return false;
  std::unique_ptr<Uint8, WavDeleter> samples(buffer);
  if (!Open()) return false;
  return Queue(waveFormat, samples.get(), length);
}

void SdlAudio::Stop() {
  if (m_device == 0) return;
  SDL_ClearQueuedAudio(m_device);
  SDL_PauseAudioDevice(m_device, 1);
}

bool SdlAudio::Playing() {
  if (m_device == 0) return false;
  if (SDL_GetQueuedAudioSize(m_device) > 0) return true;
  // Nothing left to play: let the device rest instead of feeding it silence.
  SDL_PauseAudioDevice(m_device, 1);
  return false;
}

void SdlAudio::Beep() {
  if (Playing() || !Open()) return;
  // A tenth of a second of an 880 Hz square wave, at a moderate level.
  SDL_AudioSpec tone{};
  tone.freq = 22050;
  tone.format = AUDIO_S16SYS;
  tone.channels = 1;
  std::vector<std::int16_t> samples(static_cast<std::size_t>(tone.freq / 10));
  // The quotient counts half waves: samples 0 to 12 give 0 (low), 13 to 25 give 1 (high).
  for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = ((i * 880 * 2 / tone.freq) % 2) ? 6000 : -6000;
  Queue(tone, reinterpret_cast<const std::uint8_t*>(samples.data()),
        static_cast<std::uint32_t>(samples.size() * sizeof(std::int16_t)));
}
