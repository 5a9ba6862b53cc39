// zumbly /c on a real X server: the configuration dialog as a desktop
// window, what Enter and Escape leave in the settings file, and a second
// instance while the dialog is open.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/e2e/DesktopTest.h"
#include "tests/platform/sdl2/OtherXClient.h"

namespace {

const std::string kCaption = "Configure Screen Saver";

class Configure : public DesktopTest {
 protected:
  // Starts the dialog and waits for its window, whose id it keeps; the test fails when it never shows.
  void OpenDialog() {
    m_dialog = StartZumbly("/c");
    std::vector<std::string> windows;
    if (m_dialog) {
      WaitUntil([&] {
        windows = WindowsTitled(kCaption);
        return !windows.empty() || !m_dialog->Running();
      });
    }
    ASSERT_EQ(windows.size(), 1u) << "no window titled \"" << kCaption << "\"; errors: "
                                  << (m_dialog ? m_dialog->Stderr() : "");
    m_window = windows[0];
  }

  std::unique_ptr<ChildProcess> m_dialog;
  std::string m_window;
};

TEST_F(Configure, EnterSavesTheSixSettingsInOrder) {
  ASSERT_NO_FATAL_FAILURE(OpenDialog());
  X("xdotool windowfocus --sync " + m_window);
  X("xdotool key Return");
  const auto status = m_dialog->WaitForExit(kEventDeadline);
  ASSERT_TRUE(status) << "the dialog did not end on Enter";
  EXPECT_EQ(*status, 0) << m_dialog->Stderr();
  auto text = m_sandbox.ReadSettings();
  ASSERT_TRUE(text) << "no settings file";
  std::erase(*text, '\r');  // the file may keep DOS line ends
  EXPECT_EQ(*text, "[Animate]\nType=1010\nNumStars=70\nSound=1\nNumBalls=1014\nADelay=1\nProtect=0\n");
}

// Alt+P from the star count ticks "&Password Protected" and types nothing
// into the field: Enter then saves 70 stars with protection on.
TEST_F(Configure, AltLetterTicksItsBoxWithoutTypingIntoTheFocusedField) {
  ASSERT_NO_FATAL_FAILURE(OpenDialog());
  X("xdotool windowfocus --sync " + m_window);
  X("xdotool key Tab alt+p Return");
  const auto status = m_dialog->WaitForExit(kEventDeadline);
  ASSERT_TRUE(status) << "the dialog did not end on Enter: " << WindowsTitled("Screen Saver").size()
                      << " message box(es) open";
  EXPECT_EQ(*status, 0) << m_dialog->Stderr();
  auto text = m_sandbox.ReadSettings();
  ASSERT_TRUE(text) << "no settings file";
  std::erase(*text, '\r');
  EXPECT_EQ(*text, "[Animate]\nType=1010\nNumStars=70\nSound=1\nNumBalls=1014\nADelay=1\nProtect=1\n");
}

TEST_F(Configure, EscapeWritesNothing) {
  const std::string before = "[Animate]\nNumStars=45\nType=1013\n";
  m_sandbox.WriteSettings(before);
  ASSERT_NO_FATAL_FAILURE(OpenDialog());
  X("xdotool windowfocus --sync " + m_window);
  X("xdotool key Escape");
  const auto status = m_dialog->WaitForExit(kEventDeadline);
  ASSERT_TRUE(status) << "the dialog did not end on Escape";
  EXPECT_EQ(*status, 0) << m_dialog->Stderr();
  EXPECT_EQ(m_sandbox.ReadSettings(), before);
}

TEST_F(Configure, AFailedSaveIsShownUntilDismissedAndEndsWithAnErrorStatus) {
  // A folder where the settings file should be: nothing can be written.
  std::filesystem::create_directories(m_sandbox.SettingsFile());
  ASSERT_NO_FATAL_FAILURE(OpenDialog());
  X("xdotool windowfocus --sync " + m_window);
  X("xdotool key Return");
  std::vector<std::string> message;
  WaitUntil([&] {
    message = WindowsTitled("Screen Saver");
    return !message.empty() || !m_dialog->Running();
  });
  ASSERT_EQ(message.size(), 1u) << "no message box; errors: " << m_dialog->Stderr();
  // It waits for the user.
  EXPECT_FALSE(m_dialog->WaitForExit(std::chrono::seconds(1)));
  EXPECT_TRUE(WindowsTitled(kCaption).empty());
  X("xdotool windowfocus --sync " + message[0]);
  X("xdotool key Return");
  const auto status = m_dialog->WaitForExit(kEventDeadline);
  ASSERT_TRUE(status) << "the message did not end on Enter";
  EXPECT_NE(*status, 0) << m_dialog->Stderr();
  EXPECT_TRUE(std::filesystem::is_directory(m_sandbox.SettingsFile()));
}

// A window manager's close is the dialog's own close: Cancel.
TEST_F(Configure, AWindowManagersCloseCancels) {
  const std::string before = "[Animate]\nNumStars=45\n";
  m_sandbox.WriteSettings(before);
  ASSERT_NO_FATAL_FAILURE(OpenDialog());
  OtherXClient wm(m_server->Display());
  ASSERT_TRUE(wm.Connected());
  wm.RequestClose(std::stoul(m_window));
  const auto status = m_dialog->WaitForExit(kEventDeadline);
  ASSERT_TRUE(status) << "the dialog did not end on the close";
  EXPECT_EQ(*status, 0) << m_dialog->Stderr();
  EXPECT_EQ(m_sandbox.ReadSettings(), before);
}

TEST_F(Configure, ASecondInstanceEndsAtOnceWhileTheDialogIsOpen) {
  ASSERT_NO_FATAL_FAILURE(OpenDialog());
  auto second = StartZumbly("/c");
  ASSERT_TRUE(second);
  const auto status = second->WaitForExit(kEventDeadline);
  ASSERT_TRUE(status) << "the second instance kept running";
  EXPECT_EQ(*status, 0) << second->Stderr();
  EXPECT_EQ(WindowsTitled(kCaption).size(), 1u);
  EXPECT_TRUE(m_dialog->Running()) << "the first dialog went away";
}

}  // namespace
