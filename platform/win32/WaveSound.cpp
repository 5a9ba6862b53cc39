/*
 * Plays one wave image at a time from memory and works out from its chunks when it will end. Play,
 * Stop and Playing share m_wave: once filled it stays so until Stop, even after the sound has run
 * out, so the clock decides whether it is still heard.
 */
#include "platform/win32/WaveSound.h"

#include <windows.h>
#include <mmsystem.h>

#include <cstring>

namespace win32 {

namespace {

std::uint32_t Le32(const std::uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | static_cast<std::uint32_t>(p[3]) << 24; }

}  // namespace

std::uint64_t WaveDurationMs(std::span<const std::uint8_t> wave) {
  if (wave.size() < 12 || std::memcmp(wave.data(), "RIFF", 4) != 0 || std::memcmp(wave.data() + 8, "WAVE", 4) != 0) {
    return 0;
  }
  std::uint32_t bytesPerSecond = 0;
  std::size_t at = 12;
  while (at + 8 <= wave.size()) {
    const std::uint32_t size = Le32(wave.data() + at + 4);
    const std::uint8_t* body = wave.data() + at + 8;
    if (std::memcmp(wave.data() + at, "fmt ", 4) == 0 && size >= 16 && at + 8 + 16 <= wave.size()) {
      bytesPerSecond = Le32(body + 8);
    } else if (std::memcmp(wave.data() + at, "data", 4) == 0) {
      if (bytesPerSecond == 0) return 0;
      const std::uint64_t bytes = std::min<std::uint64_t>(size, wave.size() - at - 8);
      // Rounded up, so a last partial millisecond counts: 1 byte at 22050 bytes per second gives
      // 23049 / 22050 = 1, not 0.
      return (bytes * 1000 + bytesPerSecond - 1) / bytesPerSecond;
    }
    // Chunks are padded to even length: a size of 5 advances 8 + 5 + 1 = 14 bytes.
    at += 8 + static_cast<std::size_t>(size) + (size & 1);
  }
  return 0;
}

WaveSound::~WaveSound() { Stop(); }

bool WaveSound::Play(std::span<const std::uint8_t> wave) {
  // The previous sound may still be reading m_wave, so it must end before the buffer is
  // overwritten.
  Stop();
  m_wave.assign(wave.begin(), wave.end());
  if (!PlaySoundW(reinterpret_cast<LPCWSTR>(m_wave.data()), nullptr, SND_MEMORY | SND_ASYNC | SND_NODEFAULT)) {
    m_wave.clear();
    return false;
  }
  m_endsAt = GetTickCount64() + WaveDurationMs(m_wave);
  return true;
}

void WaveSound::Stop() {
  if (m_wave.empty()) return;
  PlaySoundW(nullptr, nullptr, 0);
  m_wave.clear();
  m_endsAt = 0;
}

bool WaveSound::Playing() const { return !m_wave.empty() && GetTickCount64() < m_endsAt; }

void WaveSound::Beep(unsigned type) { MessageBeep(type); }

}  // namespace win32
