// Configure mode as the program runs it: the dialog, its save step after OK,
// and the one-instance rule.
#include <string>

#include "DialogTestSupport.h"
#include "app/ConfigureMode.h"
#include "app/SaverApp.h"

namespace {

class SaverAppTest : public DialogTest {};

TEST_F(SaverAppTest, ConfigureModeSavesAfterOk) {
  CSaverApp saver;
  saver.SetModes(nullptr, RunConfigureMode);
  saver.m_lpCmdLine = "/c";
  bool shown = false;
  Script({[&] {
            shown = FindWindow(nullptr, kConfigureTitle) != nullptr;
            session->Key(VK_RETURN);
          }});
  EXPECT_FALSE(saver.InitInstance());
  EXPECT_TRUE(shown);
  EXPECT_EQ(Stored("NumStars"), "70");
  EXPECT_EQ(Stored("Protect"), "0");
}

// The dialog is the main window: its end asks the program to quit, and the
// message of a failed save must still show and wait for the user.
TEST_F(SaverAppTest, ConfigureModeShowsAFailedSaveAndEndsWithAnErrorStatus) {
  std::filesystem::create_directories(Ini());  // a folder where the file should be: no write can succeed
  CSaverApp saver;
  saver.SetModes(nullptr, RunConfigureMode);
  bool messageShown = false, stillShownLater = false;
  Script({Keys({VK_RETURN}),
          [&] { messageShown = FindWindow(nullptr, "Screen Saver") != nullptr; },
          [&] { stillShownLater = FindWindow(nullptr, "Screen Saver") != nullptr; }, Keys({VK_RETURN})});
  EXPECT_NE(saver.Start("/c"), 0);
  EXPECT_TRUE(messageShown);
  EXPECT_TRUE(stillShownLater);
  EXPECT_EQ(Messages(), std::vector<std::string>{"Unable to Write to Initialization File"});
  EXPECT_TRUE(TopLevelWindows().empty());
}

TEST_F(SaverAppTest, ConfigureModeEndsWithStatusZeroAfterOkAndAfterCancel) {
  for (UINT key : {VK_RETURN, VK_ESCAPE}) {
    CSaverApp saver;
    saver.SetModes(nullptr, RunConfigureMode);
    Script({Keys({key})});
    EXPECT_EQ(saver.Start("/c"), 0) << key;
  }
  EXPECT_EQ(Stored("NumStars"), "70");
  EXPECT_TRUE(Messages().empty());
}

TEST_F(SaverAppTest, SecondConfigureInstanceEndsAtOnce) {
  CWnd existing;
  ASSERT_TRUE(existing.CreateEx(0, nullptr, kConfigureTitle, WS_POPUP, 0, 0, 10, 10, nullptr, 0));
  CSaverApp saver;
  saver.SetModes(nullptr, RunConfigureMode);
  saver.m_lpCmdLine = "/c";
  const DWORD before = session->Now();
  EXPECT_FALSE(saver.InitInstance());
  EXPECT_EQ(session->Now(), before);
  EXPECT_EQ(TopLevelWindows().size(), 1u);
  EXPECT_FALSE(IniText().has_value());
}

}  // namespace
