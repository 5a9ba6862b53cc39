// Start-up: the command line's first two characters, and configure mode
// with its one-instance rule.
#include <string>

#include "DialogTestSupport.h"
#include "app/SaverApp.h"

namespace {

struct ModeCase {
  const char* commandLine;
  StartMode mode;
};

class StartModeTest : public ::testing::TestWithParam<ModeCase> {};

TEST_P(StartModeTest, FirstTwoCharactersChooseTheMode) {
  EXPECT_EQ(StartModeOf(GetParam().commandLine), GetParam().mode) << GetParam().commandLine;
}

INSTANTIATE_TEST_SUITE_P(
    CommandLines, StartModeTest,
    ::testing::Values(ModeCase{"/c", StartMode::Configure}, ModeCase{"-c", StartMode::Configure},
                      ModeCase{"/c:1234", StartMode::Configure}, ModeCase{"/C", StartMode::None},
                      ModeCase{"/s", StartMode::Run}, ModeCase{"-s", StartMode::Run}, ModeCase{"/S", StartMode::Run},
                      ModeCase{"/p", StartMode::Run}, ModeCase{"/P", StartMode::Run}, ModeCase{"xS", StartMode::Run},
                      ModeCase{"/p 1234", StartMode::Run}, ModeCase{"", StartMode::None},
                      ModeCase{"s", StartMode::None}, ModeCase{" /s", StartMode::None},
                      ModeCase{"/a", StartMode::None}));

class SaverAppTest : public DialogTest {};

TEST_F(SaverAppTest, ConfigureModeSavesAfterOk) {
  CSaverApp saver;
  saver.m_lpCmdLine = "/c";
  bool shown = false;
  Script({[&] {
            shown = FindWindow(nullptr, kConfigureCaption) != nullptr;
            session->Key(VK_RETURN);
          }});
  EXPECT_FALSE(saver.InitInstance());
  EXPECT_TRUE(shown);
  EXPECT_EQ(Stored("NumStars"), "70");
  EXPECT_EQ(Stored("Protect"), "0");
}

TEST_F(SaverAppTest, SecondConfigureInstanceEndsAtOnce) {
  CWnd existing;
  ASSERT_TRUE(existing.CreateEx(0, nullptr, kConfigureCaption, WS_POPUP, 0, 0, 10, 10, nullptr, 0));
  CSaverApp saver;
  saver.m_lpCmdLine = "/c";
  const DWORD before = session->Now();
  EXPECT_FALSE(saver.InitInstance());
  EXPECT_EQ(session->Now(), before);
  EXPECT_EQ(TopLevelWindows().size(), 1u);
  EXPECT_FALSE(IniText().has_value());
}

}  // namespace
