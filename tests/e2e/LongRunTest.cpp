// The real saver on an X server for a while, with sound: its resident memory
// stays where it was once the scene had settled. Short form in the test suite
// (15 s); the long form (a minute) with ZUMBLY_LONG_RUN=1 in the environment.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

#include "tests/e2e/DesktopTest.h"

namespace {

using namespace std::chrono_literals;

bool LongForm() {
  const char* value = std::getenv("ZUMBLY_LONG_RUN");
  return value && *value && *value != '0';
}

// The process's resident set in kB, as the kernel accounts it; 0 when it has gone.
long ResidentKb(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
  }
  return 0;
}

class LongRun : public DesktopTest {};

TEST_F(LongRun, ResidentMemoryStaysFlatWhileTheSaverRuns) {
  const auto length = LongForm() ? 60s : 15s;
  constexpr auto kSettle = 5s;
  // A few pages for the X library's and the allocator's own caches; a leak of
  // a frame's worth of anything passes it within seconds.
  constexpr long kSlackKb = 1024;

  m_sandbox.WriteSettings("[Animate]\nSound=1\nADelay=1\n");
  // In a sanitized build, freed memory is held back from reuse for a while, so
  // that resident memory grows with any allocation at all: that holding is
  // turned off, as it measures the sanitizer, not the program.
  const char* sanitizerOptions = std::getenv("ASAN_OPTIONS");
  std::string asan = std::string("ASAN_OPTIONS=") + (sanitizerOptions ? sanitizerOptions : "");
  asan += (asan.back() == '=' ? "" : ":") + std::string("quarantine_size_mb=0");
  auto saver = StartZumbly("/s", {asan});
  ASSERT_TRUE(saver);
  ASSERT_TRUE(WaitForScene(*saver)) << "no scene; its errors: " << saver->Stderr();

  std::this_thread::sleep_for(kSettle);
  const long settled = ResidentKb(saver->Pid());
  ASSERT_GT(settled, 0);
  std::vector<long> samples;
  const auto end = std::chrono::steady_clock::now() + length - kSettle;
  while (std::chrono::steady_clock::now() < end) {
    std::this_thread::sleep_for(1s);
    ASSERT_TRUE(saver->Running()) << "the saver ended; its errors: " << saver->Stderr();
    samples.push_back(ResidentKb(saver->Pid()));
  }
  ASSERT_FALSE(samples.empty());
  const long most = *std::max_element(samples.begin(), samples.end());
  std::cout << "resident after " << kSettle.count() << " s: " << settled << " kB; most in the next "
            << samples.size() << " s: " << most << " kB; at the end: " << samples.back() << " kB\n";
  EXPECT_LE(most, settled + kSlackKb);

  X("xdotool key space");
  const auto status = saver->WaitForExit(kEventDeadline);
  ASSERT_TRUE(status) << "still running after the key";
  EXPECT_EQ(*status, 0) << saver->Stderr();
}

}  // namespace
