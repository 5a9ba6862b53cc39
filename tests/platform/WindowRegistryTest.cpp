/*
 * Checks that a window title published by one process can be found by another, and that it
 * disappears with its owner. TitleHolderProcess starts a helper that publishes a title in the
 * session's folder and reports back through a pipe, so a test looks for the title only once it
 * exists. The other tests cover titles of this process and a folder that must be refused.
 */
#include "platform/WindowRegistry.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "platform/Window.h"
#include "platform/headless/HeadlessSession.h"
#include "tests/platform/WindowTestSupport.h"

extern char** environ;

namespace {

// A second process holding a window title, started from the helper binary.
class TitleHolderProcess {
 public:
  TitleHolderProcess(const std::string& folder, const std::string& title) {
    int out[2], in[2];
    if (::pipe(out) != 0 || ::pipe(in) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    // The helper must not keep the writing end of its own input, or closing that end here would
    // never reach it as end of file.
    posix_spawn_file_actions_addclose(&actions, in[1]);
    const std::string path = std::string(ZUMBLY_BINARY_DIR) + "/tests/platform/zumbly_title_holder";
    std::vector<char*> argv{const_cast<char*>(path.c_str()), const_cast<char*>(folder.c_str()),
                            const_cast<char*>(title.c_str()), nullptr};
    if (posix_spawn(&m_pid, path.c_str(), &actions, nullptr, argv.data(), environ) != 0) m_pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    ::close(in[0]);
    // Kept open for as long as this object lives, because the helper exits when its input closes.
    m_stdin = in[1];
    char buf[8] = {};
    // The read waits for the 6 bytes of "ready" and its newline. Our copy of the writing end is
    // closed by now, so a helper that fails early ends the read instead of blocking it.
    m_ready = m_pid > 0 && ::read(out[0], buf, 6) == 6 && std::string(buf, 5) == "ready";
    ::close(out[0]);
  }
  ~TitleHolderProcess() {
    if (m_pid > 0) Kill();
    if (m_stdin >= 0) ::close(m_stdin);
  }
  bool Ready() const { return m_ready; }
  // Ends it the hard way: no clean-up code runs in the helper.
  void Kill() {
    ::kill(m_pid, SIGKILL);
    int status = 0;
    ::waitpid(m_pid, &status, 0);
    // Marks the process as reaped, so the destructor does not signal a process number that may
    // have been reused.
    m_pid = -1;
  }

 private:
  pid_t m_pid = -1;
  int m_stdin = -1;
  bool m_ready = false;
};

TEST(FindWindowAcrossInstances, SeesAnotherProcessesTitleUntilItIsKilled) {
  HeadlessSession session;
  ASSERT_FALSE(session.TitleFolder().empty());
  EXPECT_EQ(FindWindow(nullptr, "Configure Screen Saver"), nullptr);
  {
    TitleHolderProcess other(session.TitleFolder(), "Configure Screen Saver");
    ASSERT_TRUE(other.Ready());
    const HWND found = FindWindow(nullptr, "Configure Screen Saver");
    EXPECT_NE(found, nullptr);
    // The handle says that the title exists somewhere, but it cannot be used as a window here.
    EXPECT_FALSE(IsWindow(found)) << "not a window of this process";
    EXPECT_NE(CWnd::FindWindow(nullptr, "Configure Screen Saver"), nullptr);
    EXPECT_EQ(FindWindow(nullptr, "Configure Screen"), nullptr) << "titles match exactly";
    other.Kill();
  }
  EXPECT_EQ(FindWindow(nullptr, "Configure Screen Saver"), nullptr) << "a dead process leaves no title";
  // The lookup just before this does the cleaning, so the two checks must stay in this order.
  EXPECT_TRUE(std::filesystem::is_empty(session.TitleFolder())) << "the leftover file was removed";
}

TEST(FindWindowAcrossInstances, OwnWindowsAreFoundAndForgottenByTitle) {
  HeadlessSession session;
  LoggingWnd prompt;
  ASSERT_TRUE(prompt.Create("Password please"));
  EXPECT_EQ(FindWindow(nullptr, "Password please"), prompt.m_hWnd);
  EXPECT_TRUE(TitlePublished("Password please"));
  // Renaming has to withdraw the old title as well as publish the new one.
  prompt.SetWindowText("Something else");
  EXPECT_FALSE(TitlePublished("Password please"));
  EXPECT_EQ(FindWindow(nullptr, "Password please"), nullptr);
  EXPECT_EQ(FindWindow(nullptr, "Something else"), prompt.m_hWnd);
  prompt.DestroyWindow();
  EXPECT_FALSE(TitlePublished("Something else"));
}

TEST(FindWindowAcrossInstances, RefusesAFolderOthersCanWrite) {
  const std::string folder = ::testing::TempDir() + "zumbly-open-folder";
  std::filesystem::create_directories(folder);
  // Set separately, because the process's umask can take permissions away when the folder is
  // created.
  std::filesystem::permissions(folder, std::filesystem::perms::all);
  SetTitleRegistryFolder(folder);
  EXPECT_EQ(TitleRegistryFolder(), "");
  EXPECT_EQ(TitleEntry::Publish("x"), nullptr);
  // The folder is a process-wide setting, so it is reset for the tests that follow.
  SetTitleRegistryFolder("");
  std::filesystem::remove_all(folder);
}

}  // namespace
