// A writer killed at an arbitrary moment must leave the old file or the new
// one, whole, never a mix or a truncated file.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include "platform/IniFile.h"
#include "platform/Profile.h"
#include "tests/platform/ProfileTestSupport.h"

namespace {

using ProfileCrashTest = ProfileDirTest;

// Large values make each write take long enough for the kill to land inside it.
const std::string kOld(256 * 1024, 'a');
const std::string kNew(256 * 1024, 'b');

[[noreturn]] void WriteForever(int readyFd) {
  bool first = true;
  for (int i = 0;; ++i) {
    WritePrivateProfileString("Animate", "Password", (i % 2) ? kOld.c_str() : kNew.c_str(), "Quorp.ini");
    if (first) {
      const char byte = 1;
      [[maybe_unused]] const ssize_t n = ::write(readyFd, &byte, 1);
      first = false;
    }
  }
}

// Starts a writer in a child process, lets it write for `delayUs` after its
// first write, then kills it with SIGKILL and reaps it.
void KillAWriterAfter(useconds_t delayUs) {
  int pipeFds[2];
  ASSERT_EQ(::pipe(pipeFds), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::close(pipeFds[0]);
    WriteForever(pipeFds[1]);
  }
  ::close(pipeFds[1]);
  char byte = 0;
  ASSERT_EQ(::read(pipeFds[0], &byte, 1), 1);
  ::close(pipeFds[0]);
  ::usleep(delayUs);
  ASSERT_EQ(::kill(child, SIGKILL), 0);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status));
}

TEST_F(ProfileCrashTest, KilledWriterLeavesWholeOldOrNewFile) {
  ASSERT_EQ(WritePrivateProfileString("Animate", "NumStars", "70", "Quorp.ini"), TRUE);
  ASSERT_EQ(WritePrivateProfileString("Animate", "Password", kOld.c_str(), "Quorp.ini"), TRUE);
  const std::string oldFile = "[Animate]\r\nNumStars=70\r\nPassword=" + kOld + "\r\n";
  const std::string newFile = "[Animate]\r\nNumStars=70\r\nPassword=" + kNew + "\r\n";
  ASSERT_EQ(ReadRaw(Ini()), oldFile);

  int seenOld = 0;
  int seenNew = 0;
  for (int round = 0; round < 24; ++round) {
    // Vary the moment of the kill from round to round.
    ASSERT_NO_FATAL_FAILURE(KillAWriterAfter(static_cast<useconds_t>(137 * round)));

    const auto content = ReadRaw(Ini());
    ASSERT_TRUE(content) << "round " << round << ": the settings file vanished";
    if (*content == oldFile) {
      ++seenOld;
    } else if (*content == newFile) {
      ++seenNew;
    } else {
      FAIL() << "round " << round << ": file of " << content->size() << " bytes is neither the old nor the new one";
    }
  }
  EXPECT_EQ(seenOld + seenNew, 24);
}

// The temporaries the killed writers leave are cleared by the next write once
// they are old enough to belong to no write under way.
TEST_F(ProfileCrashTest, KilledWritersTemporariesGoWithTheNextWrite) {
  ASSERT_EQ(WritePrivateProfileString("Animate", "Password", kOld.c_str(), "Quorp.ini"), TRUE);
  auto temporaries = [&] {
    std::vector<std::filesystem::path> found;
    for (const auto& entry : std::filesystem::directory_iterator(m_dir)) {
      const std::string name = entry.path().filename().string();
      if (name.rfind(".Quorp.ini.", 0) == 0 && name != ".Quorp.ini.lock") found.push_back(entry.path());
    }
    return found;
  };
  for (int round = 0; round < 40 && temporaries().empty(); ++round) {
    ASSERT_NO_FATAL_FAILURE(KillAWriterAfter(static_cast<useconds_t>(97 * round)));
  }
  const auto left = temporaries();
  if (left.empty()) GTEST_SKIP() << "no kill landed between creating and renaming a temporary";

  ASSERT_EQ(WritePrivateProfileString("Animate", "Sound", "1", "Quorp.ini"), TRUE);
  EXPECT_EQ(temporaries().size(), left.size()) << "a temporary younger than a minute may be a write under way";
  for (const auto& path : left) ASSERT_NO_FATAL_FAILURE(Age(path, std::chrono::seconds(120)));
  ASSERT_EQ(WritePrivateProfileString("Animate", "Sound", "0", "Quorp.ini"), TRUE);
  EXPECT_TRUE(temporaries().empty());
}

}  // namespace
