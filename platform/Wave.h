// The RIFF WAVE images that sounds are played from: where the samples are
// and how long they last.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

struct WaveInfo {
  std::uint16_t format = 0;  // 1: PCM
  std::uint16_t channels = 0;
  std::uint32_t sampleRate = 0;
  std::uint32_t byteRate = 0;
  std::uint16_t bitsPerSample = 0;
  std::span<const std::uint8_t> samples;
  std::uint32_t DurationMs() const {
    return byteRate ? static_cast<std::uint32_t>(static_cast<std::uint64_t>(samples.size()) * 1000 / byteRate) : 0;
  }
};

// The whole image given its first bytes: the RIFF length decides (null when it is no RIFF WAVE header).
std::optional<std::span<const std::uint8_t>> WaveImageAt(const void* data, std::size_t available);
// Checks every chunk against the image's bounds; null when the image is damaged.
std::optional<WaveInfo> ParseWave(std::span<const std::uint8_t> image);
