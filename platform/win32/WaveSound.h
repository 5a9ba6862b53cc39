// The wave player on Windows: PlaySound from memory, in the background.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace win32 {

class WaveSound {
 public:
  WaveSound() = default;
  WaveSound(const WaveSound&) = delete;
  WaveSound& operator=(const WaveSound&) = delete;
  ~WaveSound();
  bool Play(std::span<const std::uint8_t> wave);
  void Stop();
  // PlaySound cannot be asked; the sound's length, read from its header, tells.
  bool Playing() const;
  void Beep(unsigned type);

 private:
  std::vector<std::uint8_t> m_wave;  // PlaySound reads the image while it plays
  std::uint64_t m_endsAt = 0;        // GetTickCount64 when the sound ends
};

// Milliseconds a RIFF WAVE image plays, from its format and data chunks; 0 when unreadable.
std::uint64_t WaveDurationMs(std::span<const std::uint8_t> wave);

}  // namespace win32
