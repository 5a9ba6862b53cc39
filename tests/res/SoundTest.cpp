// The two firework sounds: RIFF WAVE, PCM 8000 Hz 8-bit mono, 5,580 sample
// bytes, audible, quiet at both ends, unclipped, and not alike.
#include <cmath>
#include <cstring>

#include "tests/res/ResourceFixture.h"

namespace {

// The top byte is widened to unsigned first: as a plain int, a value of 128 or more shifted by 24
// would reach the sign bit.
std::uint32_t Le32(const std::uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (std::uint32_t{p[3]} << 24); }
std::uint16_t Le16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }

struct Wave {
  std::uint16_t format = 0, channels = 0, bits = 0, blockAlign = 0;
  std::uint32_t rate = 0, byteRate = 0;
  std::vector<int> samples;  // centred on 0
};

// Walks the chunks as a player does; fails the test on a malformed file.
Wave ParseWave(std::span<const std::uint8_t> b) {
  Wave w;
  EXPECT_GE(b.size(), 44u);
  // The size check above does not stop the function, so this guards the reads of the 12-byte file
  // header.
  if (b.size() < 12) return w;
  EXPECT_EQ(std::memcmp(b.data(), "RIFF", 4), 0);
  EXPECT_EQ(Le32(&b[4]), b.size() - 8) << "RIFF size";
  EXPECT_EQ(std::memcmp(&b[8], "WAVE", 4), 0);
  std::size_t at = 12;
  while (at + 8 <= b.size()) {
    const std::uint32_t size = Le32(&b[at + 4]);
    // Checked before any chunk data is touched. The loop ends here, since no later chunk could be
    // located after a wrong size.
    if (at + 8 + size > b.size()) {
      ADD_FAILURE() << "chunk runs past the end";
      break;
    }
    const std::uint8_t* d = &b[at + 8];
    if (!std::memcmp(&b[at], "fmt ", 4)) {
      w.format = Le16(d), w.channels = Le16(d + 2), w.rate = Le32(d + 4), w.byteRate = Le32(d + 8);
      w.blockAlign = Le16(d + 12), w.bits = Le16(d + 14);
    } else if (!std::memcmp(&b[at], "data", 4)) {
      // Silence is 128 in unsigned 8-bit PCM, so the bytes 0, 128 and 255 become -128, 0 and 127.
      for (std::uint32_t i = 0; i < size; ++i) w.samples.push_back(int{d[i]} - 128);
    }
    // Chunks start at even offsets, so an odd one has a pad byte that its size leaves out: size
    // 5580 advances by 5588, size 5581 by 5590.
    at += 8 + size + (size & 1);
  }
  return w;
}

// Loudness in 20 ms windows.
std::vector<double> Envelope(const std::vector<int>& s) {
  std::vector<double> out;
  // At 8000 Hz, 160 samples last 20 ms. Only full windows count: 5580 samples give 34, and the
  // last 140 samples are left out.
  for (std::size_t i = 0; i + 160 <= s.size(); i += 160) {
    double e = 0;
    for (std::size_t k = i; k < i + 160; ++k) e += double(s[k]) * s[k];
    // The root mean square, on the same scale as the samples.
    out.push_back(std::sqrt(e / 160));
  }
  return out;
}

class SoundTest : public ProgramResourcesTest, public ::testing::WithParamInterface<int> {};

TEST_P(SoundTest, IsShortEightBitMonoPcmAtEightKilohertz) {
  const Wave w = ParseWave(Bytes(RT_SOUND, GetParam()));
  EXPECT_EQ(w.format, 1);
  EXPECT_EQ(w.channels, 1);
  EXPECT_EQ(w.rate, 8000u);
  EXPECT_EQ(w.byteRate, 8000u);
  EXPECT_EQ(w.blockAlign, 1);
  EXPECT_EQ(w.bits, 8);
  EXPECT_EQ(w.samples.size(), 5580u);
}

TEST_P(SoundTest, IsAudibleUnclippedAndQuietAtBothEnds) {
  const Wave w = ParseWave(Bytes(RT_SOUND, GetParam()));
  // Fatal, as the code below dereferences the maximum and indexes from both ends, which needs
  // samples to be there.
  ASSERT_EQ(w.samples.size(), 5580u);
  const auto env = Envelope(w.samples);
  EXPECT_GT(*std::max_element(env.begin(), env.end()), 25.0) << "loud enough to hear";
  // The two extreme values are taken as clipping, so samples have to stay within -127 to 126.
  for (int v : w.samples) ASSERT_TRUE(v > -128 && v < 127) << "clipped sample " << v;
  for (std::size_t i = 0; i < 8; ++i) {
    // The first and last 8 samples, 1 ms each, must be near silence, because a jump from or to
    // rest is heard as a click.
    EXPECT_LE(std::abs(w.samples[i]), 3) << "start " << i;
    EXPECT_LE(std::abs(w.samples[w.samples.size() - 1 - i]), 3) << "end " << i;
  }
  // This is the last full window, samples 5280 to 5439. The 140 samples after it are covered only
  // by the clipping and end checks.
  EXPECT_LT(env.back(), 8.0) << "fades out";
}

INSTANTIATE_TEST_SUITE_P(Sounds, SoundTest, ::testing::Values(kSoundCracklingPop, kSoundWhistlingBurst));

TEST_F(ProgramResourcesTest, TheTwoSoundsAreClearlyDifferent) {
  const auto a = Envelope(ParseWave(Bytes(RT_SOUND, kSoundCracklingPop)).samples);
  const auto b = Envelope(ParseWave(Bytes(RT_SOUND, kSoundWhistlingBurst)).samples);
  // Peaks are compared by window number, which is meaningful only when both sounds have the same
  // number of windows.
  ASSERT_EQ(a.size(), b.size());
  ASSERT_FALSE(a.empty());
  // The pop is loudest at once; the whistle builds up to its burst later.
  const auto peakA = std::max_element(a.begin(), a.end()) - a.begin();
  const auto peakB = std::max_element(b.begin(), b.end()) - b.begin();
  // Five windows of 20 ms make the 100 ms. The absolute value accepts either sound peaking first.
  EXPECT_GE(std::abs(peakA - peakB), 5) << "peaks at least 100 ms apart";
}

}  // namespace
