// The system services as the saver uses them, seen through the headless
// backend: the wave player, the running notice, screen metrics and beeps.
#include "platform/SystemServices.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/headless/HeadlessSession.h"

namespace {

// A RIFF WAVE image, 8 kHz 8-bit mono like the burst sounds; `ms` long.
std::vector<std::uint8_t> Wave(std::uint32_t ms) {
  // 8000 one-byte samples a second are 8 bytes per millisecond, so 700 ms take 5600 bytes.
  const std::uint32_t count = 8 * ms;
  std::vector<std::uint8_t> w;
  // RIFF numbers are little-endian; shifting puts the low byte first whatever the host's byte
  // order.
  auto put32 = [&](std::uint32_t v) { for (int i = 0; i < 4; ++i) w.push_back(static_cast<std::uint8_t>(v >> (8 * i))); };
  auto put16 = [&](std::uint16_t v) { w.push_back(v & 0xFF); w.push_back(static_cast<std::uint8_t>(v >> 8)); };
  auto tag = [&](const char* t) { for (int i = 0; i < 4; ++i) w.push_back(static_cast<std::uint8_t>(t[i])); };
  // The RIFF size counts what follows it: 4 bytes for WAVE, 24 for the format chunk and 8 for the
  // data header make 36, plus the samples.
  tag("RIFF"); put32(36 + count); tag("WAVE");
  // In order: a 16-byte body, PCM, one channel, the sample rate, the bytes per second, 1 byte per
  // sample frame and 8 bits per sample.
  tag("fmt "); put32(16); put16(1); put16(1); put32(8000); put32(8000); put16(1); put16(8);
  tag("data"); put32(count);
  // A square wave of 16 samples a period, 500 Hz, swinging 88 to either side of 128, the silent
  // level of 8-bit sound.
  for (std::uint32_t i = 0; i < count; ++i) w.push_back(i % 16 < 8 ? 40 : 216);
  return w;
}

// Plays from memory, returns at once and gives way to a sound that is still playing.
constexpr UINT kBurst = SND_MEMORY | SND_ASYNC | SND_NOSTOP;

// The session's virtual clock starts at 1000 ms, the base of the times expected below. The session
// is declared before the reference taken from it, since members are initialised in that order. The
// two waves differ in length, so comparing images tells which one was logged.
class SoundPlayer : public ::testing::Test {
 protected:
  HeadlessSession session{640, 480, 1000};
  HeadlessBackend& backend = session.Backend();
  const std::vector<std::uint8_t> first = Wave(700);
  const std::vector<std::uint8_t> second = Wave(300);
};

TEST_F(SoundPlayer, AnAsynchronousSoundPlaysInTheBackgroundFromTheImageGiven) {
  EXPECT_TRUE(sndPlaySound(first.data(), kBurst));
  EXPECT_EQ(backend.Now(), 1000u) << "an asynchronous call must not wait for the sound";
  ASSERT_EQ(backend.Sounds().size(), 1u);
  // The call gets a pointer and no length, so the logged image can match only if its size was
  // worked out from the RIFF header.
  EXPECT_EQ(backend.Sounds()[0].image, first);
  EXPECT_EQ(backend.Sounds()[0].durationMs, 700u);
  EXPECT_TRUE(backend.SoundPlaying());
}

TEST_F(SoundPlayer, NoStopStartsNothingWhileASoundPlaysAndStartsOnceItHasEnded) {
  ASSERT_TRUE(sndPlaySound(first.data(), kBurst));
  // At 1699 the 700 ms sound begun at 1000 has one millisecond left; at 1700 it counts as ended.
  backend.RunFor(699);
  EXPECT_FALSE(sndPlaySound(second.data(), kBurst)) << "refused while the first still plays";
  ASSERT_EQ(backend.Sounds().size(), 1u);
  EXPECT_FALSE(backend.Sounds()[0].stoppedAt) << "the playing sound is left alone";

  backend.RunFor(1);
  EXPECT_TRUE(sndPlaySound(second.data(), kBurst));
  ASSERT_EQ(backend.Sounds().size(), 2u);
  EXPECT_EQ(backend.Sounds()[1].image, second);
}

TEST_F(SoundPlayer, WithoutNoStopANewSoundCutsThePlayingOneShort) {
  ASSERT_TRUE(sndPlaySound(first.data(), SND_MEMORY | SND_ASYNC));
  backend.RunFor(200);
  EXPECT_TRUE(sndPlaySound(second.data(), SND_MEMORY | SND_ASYNC));
  ASSERT_EQ(backend.Sounds().size(), 2u);
  // The old sound stops at 1000 + 200, the very moment the new one starts, so the log shows
  // neither gap nor overlap.
  EXPECT_EQ(backend.Sounds()[0].stoppedAt, 1200u);
  EXPECT_EQ(backend.Sounds()[1].start, 1200u);
}

TEST_F(SoundPlayer, ANullSoundStopsWhatPlaysAndLetsTheNextStart) {
  ASSERT_TRUE(sndPlaySound(first.data(), kBurst));
  backend.RunFor(100);
  // A null sound is a request to stop, not an unplayable image, so it succeeds and leaves the beep
  // log empty.
  EXPECT_TRUE(sndPlaySound(nullptr, SND_NODEFAULT));
  ASSERT_EQ(backend.Sounds().size(), 1u);
  EXPECT_EQ(backend.Sounds()[0].stoppedAt, 1100u);
  EXPECT_FALSE(backend.SoundPlaying());
  EXPECT_TRUE(sndPlaySound(second.data(), kBurst)) << "nothing plays any more, so NOSTOP lets it start";
  EXPECT_TRUE(backend.Beeps().empty());
}

// A long run plays thousands of sounds: the log keeps the last few whole and counts the rest.
TEST_F(SoundPlayer, TheLogKeepsTheLastFewSoundsAndCountsAll) {
  // Thirteen more than the log holds, so exactly the 13 oldest entries must have been dropped.
  const int played = static_cast<int>(kKeptSounds) + 13;
  for (int i = 0; i < played; ++i) {
    ASSERT_TRUE(sndPlaySound(first.data(), SND_MEMORY | SND_ASYNC)) << i;
    // Far less than the 700 ms of the sound, so each start cuts the previous one short and the
    // last is still playing at the end.
    backend.RunFor(10);
  }
  EXPECT_EQ(backend.SoundsPlayed(), static_cast<std::size_t>(played));
  ASSERT_EQ(backend.Sounds().size(), kKeptSounds);
  for (std::size_t i = 0; i < kKeptSounds; ++i) {
    // Started 10 ms apart from 1000 on; the oldest kept one is the 14th.
    EXPECT_EQ(backend.Sounds()[i].start, 1000u + 10u * (played - kKeptSounds + i)) << i;
    EXPECT_EQ(backend.Sounds()[i].image, first) << i;
  }
  EXPECT_EQ(backend.Sounds()[kKeptSounds - 2].stoppedAt, backend.Sounds().back().start)
      << "each sound still ends where the next begins";
  EXPECT_TRUE(backend.SoundPlaying());
}

TEST_F(SoundPlayer, ANullSoundWithNothingPlayingIsHarmless) {
  EXPECT_TRUE(sndPlaySound(nullptr, SND_NODEFAULT));
  EXPECT_TRUE(backend.Sounds().empty());
}

TEST_F(SoundPlayer, ASynchronousSoundReturnsOnceItHasEnded) {
  EXPECT_TRUE(sndPlaySound(second.data(), SND_MEMORY | SND_SYNC));
  // The sound starts at 1000 and lasts 300 ms, so the call may not come back before 1300.
  EXPECT_GE(backend.Now(), 1300u);
  EXPECT_FALSE(backend.SoundPlaying());
}

// What cannot be played: nothing starts, and the default beep sounds unless SND_NODEFAULT.
struct Unplayable {
  const char* name;
  std::vector<std::uint8_t> image;
  UINT flags;
  bool beeps;
};

class UnplayableSound : public ::testing::TestWithParam<Unplayable> {};

// The size of the data chunk sits at offset 40, low byte first. For 100 ms it is 800; the two
// bytes set here turn it into 65535.
std::vector<std::uint8_t> Truncated() {
  auto w = Wave(100);
  w[40] = 0xFF;  // the data chunk claims far more than the image holds
  w[41] = 0xFF;
  return w;
}

// Offset 8 holds the form type. The sizes stay right, so the type alone makes the image
// unplayable.
std::vector<std::uint8_t> NotAWave() {
  auto w = Wave(100);
  w[8] = 'A';  // "AAVE"
  return w;
}

TEST_P(UnplayableSound, StartsNothing) {
  // A new session for each case, so the sound and beep logs start empty and the counts below
  // belong to this call.
  HeadlessSession session;
  const Unplayable& c = GetParam();
  EXPECT_FALSE(sndPlaySound(c.image.data(), c.flags)) << c.name;
  EXPECT_TRUE(session->Sounds().empty()) << c.name;
  EXPECT_EQ(session->Beeps().size(), c.beeps ? 1u : 0u) << c.name;
}

// The NotFromMemory image is intact: it is refused for the lack of SND_MEMORY alone. The case
// names become part of the test names, so they must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Images, UnplayableSound,
    ::testing::Values(Unplayable{"DamagedDataChunk", Truncated(), kBurst, true},
                      Unplayable{"DamagedWithoutDefault", Truncated(), kBurst | SND_NODEFAULT, false},
                      Unplayable{"NoWaveForm", NotAWave(), kBurst, true},
                      Unplayable{"NotFromMemory", Wave(100), SND_ASYNC | SND_NODEFAULT, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SoundWithoutBackend, ReportsFailure) {
  // No session exists here, so the call has nothing to play through and must return failure.
  InstallBackend(nullptr);
  const auto w = Wave(100);
  EXPECT_FALSE(sndPlaySound(w.data(), kBurst));
}

TEST(RunningNotice, ReportsThePreviousStateAndTellsTheBackendEachChange) {
  HeadlessSession session;
  // 7 is neither TRUE nor FALSE, so the check shows that the call really wrote the word.
  BOOL previous = 7;
  EXPECT_TRUE(SystemParametersInfo(SPI_SCREENSAVERRUNNING, TRUE, &previous, 0));
  EXPECT_EQ(previous, FALSE);
  EXPECT_TRUE(ScreenSaverRunningNotice());
  EXPECT_TRUE(session->ScreenSaverRunning());

  EXPECT_TRUE(SystemParametersInfo(SPI_SCREENSAVERRUNNING, TRUE, &previous, 0));
  EXPECT_EQ(previous, TRUE);

  EXPECT_TRUE(SystemParametersInfo(SPI_SCREENSAVERRUNNING, FALSE, nullptr, 0)) << "the scratch word is optional";
  EXPECT_FALSE(ScreenSaverRunningNotice());
  EXPECT_FALSE(session->ScreenSaverRunning());
  // The second TRUE changes nothing but is passed on as well, hence three entries for three calls.
  EXPECT_EQ(session->RunningNotices(), (std::vector<bool>{true, true, false}));
}

TEST(RunningNotice, OtherActionsAreRefusedAndReachNoOne) {
  HeadlessSession session;
  BOOL previous = 7;
  EXPECT_FALSE(SystemParametersInfo(SPI_SCREENSAVERRUNNING + 1, TRUE, &previous, 0));
  EXPECT_EQ(previous, 7) << "the scratch word is not touched";
  EXPECT_FALSE(ScreenSaverRunningNotice());
  EXPECT_TRUE(session->RunningNotices().empty());
}

TEST(RunningNotice, ANewSessionStartsWithTheNoticeOff) {
  {
    HeadlessSession session;
    // Left on deliberately when this session ends; the next one must not report it as its previous
    // state.
    SystemParametersInfo(SPI_SCREENSAVERRUNNING, TRUE, nullptr, 0);
  }
  HeadlessSession session;
  BOOL previous = 7;
  SystemParametersInfo(SPI_SCREENSAVERRUNNING, TRUE, &previous, 0);
  EXPECT_EQ(previous, FALSE);
}

struct ScreenSize {
  int width, height;
};

class ScreenMetrics : public ::testing::TestWithParam<ScreenSize> {};

TEST_P(ScreenMetrics, AreThoseOfTheInstalledScreen) {
  HeadlessSession session(GetParam().width, GetParam().height);
  EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), GetParam().width);
  EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), GetParam().height);
  EXPECT_EQ(GetSystemMetrics(2), 0) << "metrics the platform does not know are 0";
}

INSTANTIATE_TEST_SUITE_P(Screens, ScreenMetrics,
                         ::testing::Values(ScreenSize{640, 480}, ScreenSize{1024, 768}, ScreenSize{1280, 1024},
                                           ScreenSize{1920, 1080}));

TEST(Beep, EachBeepReachesTheBackendWithItsType) {
  HeadlessSession session;
  MessageBeep(MB_OK);
  MessageBeep(MB_ICONEXCLAMATION);
  MessageBeep(0xFFFFFFFF);
  // The types arrive unchanged and in call order, the all-ones value for the plain beep included.
  EXPECT_EQ(session->Beeps(), (std::vector<UINT>{MB_OK, MB_ICONEXCLAMATION, 0xFFFFFFFF}));
}

}  // namespace
