// Two processes changing the settings at once: each change is a read, an edit
// and a replacement of the whole file, so without mutual exclusion one writer's
// replacement drops what the other wrote in between.
#include <gtest/gtest.h>

#include <chrono>
#include <iostream>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

#include "platform/FileLock.h"
#include "platform/Profile.h"
#include "tests/platform/ProfileTestSupport.h"

namespace {

using ProfileSharedWritersTest = ProfileDirTest;

constexpr int kKeysPerWriter = 300;

std::string KeyName(char writer, int i) { return std::string(1, writer) + std::to_string(i); }

// Forks a writer that waits for `go`, writes its keys and exits with the number of failed writes.
pid_t StartWriter(char writer, int goFd) {
  const pid_t pid = ::fork();
  if (pid != 0) return pid;
  char byte = 0;
  if (::read(goFd, &byte, 1) != 1) ::_exit(255);
  int failed = 0;
  for (int i = 0; i < kKeysPerWriter; ++i) {
    const std::string key = KeyName(writer, i);
    if (!WritePrivateProfileString("Animate", key.c_str(), key.c_str(), "Quorp.ini")) ++failed;
  }
  ::_exit(std::min(failed, 254));
}

TEST_F(ProfileSharedWritersTest, TwoWritersOfDifferentKeysLoseNone) {
  ASSERT_EQ(WritePrivateProfileString("Animate", "NumStars", "70", "Quorp.ini"), TRUE);
  int go[2];
  ASSERT_EQ(::pipe(go), 0);
  const pid_t a = StartWriter('A', go[0]);
  const pid_t b = StartWriter('B', go[0]);
  ASSERT_GT(a, 0);
  ASSERT_GT(b, 0);
  ASSERT_EQ(::write(go[1], "ab", 2), 2);  // both start together
  ::close(go[0]);
  ::close(go[1]);
  for (const pid_t child : {a, b}) {
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "failed writes in writer " << child;
  }

  int kept = 0;
  for (const char writer : {'A', 'B'}) {
    for (int i = 0; i < kKeysPerWriter; ++i) {
      const std::string key = KeyName(writer, i);
      char value[32];
      GetPrivateProfileString("Animate", key.c_str(), "", value, sizeof value, "Quorp.ini");
      kept += key == value;
    }
  }
  std::cout << "two writers kept " << kept << " of " << 2 * kKeysPerWriter << " keys\n";
  EXPECT_EQ(kept, 2 * kKeysPerWriter);
  EXPECT_EQ(GetPrivateProfileInt("Animate", "NumStars", 0, "Quorp.ini"), 70);
}

TEST_F(ProfileSharedWritersTest, AWriteWaitsForTheLockAndFailsWhenItStaysTaken) {
  ASSERT_EQ(WritePrivateProfileString("Animate", "Sound", "1", "Quorp.ini"), TRUE);
  const auto before = ReadRaw(Ini());
  SetProfileLockWait(std::chrono::milliseconds(100));
  {
    auto held = FileLock::Acquire(ProfileLockPath(Ini()), std::chrono::milliseconds(0));
    ASSERT_TRUE(held);
    EXPECT_EQ(WritePrivateProfileString("Animate", "Sound", "0", "Quorp.ini"), FALSE);
    EXPECT_EQ(ReadRaw(Ini()), before) << "a write without the lock must not touch the file";
  }
  EXPECT_EQ(WritePrivateProfileString("Animate", "Sound", "0", "Quorp.ini"), TRUE) << "the lock is free again";

  // A holder that lets go within the wait: the write goes through once it can.
  SetProfileLockWait(std::chrono::seconds(20));
  int held[2];
  ASSERT_EQ(::pipe(held), 0);
  const pid_t holder = ::fork();
  ASSERT_GE(holder, 0);
  if (holder == 0) {
    auto lock = FileLock::Acquire(ProfileLockPath(Ini()), std::chrono::milliseconds(0));
    const char byte = lock ? 1 : 0;
    [[maybe_unused]] const ssize_t n = ::write(held[1], &byte, 1);
    ::usleep(200 * 1000);
    ::_exit(0);
  }
  char byte = 0;
  ASSERT_EQ(::read(held[0], &byte, 1), 1);
  ASSERT_EQ(byte, 1) << "the holder could not take the lock";
  EXPECT_EQ(WritePrivateProfileString("Animate", "Sound", "5", "Quorp.ini"), TRUE);
  EXPECT_EQ(GetPrivateProfileInt("Animate", "Sound", 0, "Quorp.ini"), 5);
  int status = 0;
  ASSERT_EQ(::waitpid(holder, &status, 0), holder);
  ::close(held[0]);
  ::close(held[1]);
  SetProfileLockWait(std::nullopt);
}

}  // namespace
