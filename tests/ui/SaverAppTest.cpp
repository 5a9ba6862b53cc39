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
