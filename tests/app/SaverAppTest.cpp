/*
 * Checks how a command line becomes a mode and what the application then does with it. A table
 * drives ModeFromCommandLine directly; the fixture goes through InitInstance with both modes
 * replaced, a logging window for the run mode and a counter for the dialog. The window writes to a
 * vector shared through a static pointer, which the fixture sets before a test starts the
 * application and clears afterwards. When ZUMBLY_PROGRAM is defined, the built program is also run
 * and judged by its exit status.
 */
#include "app/SaverApp.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>

#include "app/CommandLine.h"
#include "platform/FrameWnd.h"
#include "platform/Messages.h"
#include "platform/headless/HeadlessSession.h"

namespace {

struct ModeCase {
  const char* commandLine;
  SaverMode mode;
};

class CommandLineTable : public ::testing::TestWithParam<ModeCase> {};

TEST_P(CommandLineTable, FirstTwoCharactersChooseTheMode) {
  EXPECT_EQ(ModeFromCommandLine(GetParam().commandLine), GetParam().mode) << '"' << GetParam().commandLine << '"';
}

// Case and switch matter unevenly: c needs a switch and lower case, p needs a switch but takes
// either case, while a capital S passes even in xS, though xs does not. Position counts too, so
// the leading blank in " /s" gives no mode.
INSTANTIATE_TEST_SUITE_P(
    Switches, CommandLineTable,
    ::testing::Values(ModeCase{"/c", SaverMode::Configure}, ModeCase{"-c", SaverMode::Configure},
                      ModeCase{"/c:1234", SaverMode::Configure}, ModeCase{"/C", SaverMode::None},
                      ModeCase{"xc", SaverMode::None}, ModeCase{"/s", SaverMode::Run}, ModeCase{"-s", SaverMode::Run},
                      ModeCase{"/S", SaverMode::Run}, ModeCase{"xS", SaverMode::Run}, ModeCase{"/p", SaverMode::Run},
                      ModeCase{"/P", SaverMode::Run}, ModeCase{"/p 1234", SaverMode::Run},
                      ModeCase{"xs", SaverMode::None}, ModeCase{"xp", SaverMode::None}, ModeCase{"", SaverMode::None},
                      ModeCase{"s", SaverMode::None}, ModeCase{" /s", SaverMode::None},
                      ModeCase{"/a", SaverMode::None}, ModeCase{"/", SaverMode::None}));

// Stands in for the saver window: a hidden frame that logs what reaches it.
class FakeSaverWindow : public CFrameWnd {
 public:
  // Static because the mode's factory creates the window without arguments; while it is null,
  // messages go unlogged.
  static inline std::vector<UINT>* log = nullptr;
  FakeSaverWindow() { CreateEx(WS_EX_TOPMOST, nullptr, "", WS_POPUP, RECT{0, 0, 640, 480}, nullptr, 0); }
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (log) log->push_back(message);
    // Answered here, after logging, so the base class never handles the erase.
    if (message == WM_ERASEBKGND) return TRUE;
    return CFrameWnd::WindowProc(message, wParam, lParam);
  }
};

class SaverAppTest : public ::testing::Test {
 protected:
  HeadlessSession session{640, 480};
  CSaverApp app;
  std::vector<UINT> log;
  int configureRuns = 0;
  void SetUp() override {
    FakeSaverWindow::log = &log;
    app.SetModes([] { return new FakeSaverWindow; },
                 [this](CWinApp&) {
                   ++configureRuns;
                   return IDOK;
                 });
  }
  // The vector is destroyed before app and session, so a message sent during their teardown must
  // not find the old pointer.
  void TearDown() override { FakeSaverWindow::log = nullptr; }
  BOOL Start(const char* commandLine) {
    app.m_lpCmdLine = commandLine;
    return app.InitInstance();
  }
};

TEST_F(SaverAppTest, RunModeShowsTheSaverMaximisedAndPaintsIt) {
  ASSERT_TRUE(Start("/s"));
  EXPECT_STREQ(app.m_pszProfileName, "Quorp.ini");
  EXPECT_EQ(app.DialogBkColor(), RGB(192, 192, 192));
  EXPECT_EQ(app.DialogTextColor(), RGB(0, 0, 0));
  ASSERT_NE(app.m_pMainWnd, nullptr);
  EXPECT_TRUE(app.m_pMainWnd->IsWindowVisible());
  std::vector<UINT> shown;
  // Other messages are dropped, so the check fixes only the relative order of these three.
  for (UINT m : log) {
    if (m == WM_SIZE || m == WM_PAINT || m == WM_ERASEBKGND) shown.push_back(m);
  }
  EXPECT_EQ(shown, (std::vector<UINT>{WM_ERASEBKGND, WM_SIZE, WM_PAINT}));
  EXPECT_EQ(configureRuns, 0);
}

TEST_F(SaverAppTest, OnAppExitClosesTheMainWindowAndEndsTheLoop) {
  ASSERT_TRUE(Start("/p 1234"));
  app.OnAppExit();
  EXPECT_EQ(app.m_pMainWnd, nullptr) << "the frame deleted itself and is no longer the main window";
  EXPECT_TRUE(TopLevelWindows().empty());
  EXPECT_FALSE(session->RunUntilIdle()) << "the message loop ends";
}

TEST_F(SaverAppTest, CommandIdOfLeavingTheApplicationRunsOnAppExit) {
  ASSERT_TRUE(Start("/S"));
  app.m_pMainWnd->SendMessage(WM_COMMAND, ID_APP_EXIT);
  EXPECT_EQ(app.m_pMainWnd, nullptr);
}

TEST_F(SaverAppTest, ConfigureModeRunsTheDialogAndReturnsFalse) {
  EXPECT_FALSE(Start("/c"));
  EXPECT_EQ(configureRuns, 1);
  EXPECT_TRUE(TopLevelWindows().empty());
}

TEST_F(SaverAppTest, ASecondConfigurationIsRefusedSilently) {
  CWnd existing;
  // Nothing but its caption marks this plain window as an open configuration.
  ASSERT_TRUE(existing.CreateEx(0, nullptr, "Configure Screen Saver", WS_POPUP, RECT{0, 0, 10, 10}, nullptr, 0));
  EXPECT_FALSE(Start("-c"));
  EXPECT_EQ(configureRuns, 0);
}

TEST_F(SaverAppTest, NoModeShowsNothing) {
  for (const char* line : {"", "/C", "/a", " /s"}) {
    EXPECT_FALSE(Start(line)) << line;
  }
  EXPECT_TRUE(TopLevelWindows().empty());
  EXPECT_EQ(configureRuns, 0);
  EXPECT_TRUE(log.empty());
}

TEST_F(SaverAppTest, ASaverWindowThatCouldNotBeCreatedEndsTheProgram) {
  // Never calls CreateEx, so the factory returns an object without a window; run mode does not
  // need the configure function left empty below.
  struct NoWindow : CFrameWnd {};
  app.SetModes([] { return new NoWindow; }, {});
  EXPECT_FALSE(Start("/s"));
  EXPECT_EQ(app.m_pMainWnd, nullptr);
}

#ifdef ZUMBLY_PROGRAM
int RunProgram(const std::string& args) {
  const std::string cmd = std::string(ZUMBLY_PROGRAM) + " " + args + " >/dev/null 2>&1";
  const int status = std::system(cmd.c_str());
  // Without a normal exit there is no exit code to extract; -1 matches neither 0 nor 2.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(ZumblyProgram, NoModeIsAUsageErrorHelpAndVersionSucceed) {
  EXPECT_EQ(RunProgram(""), 2);
  EXPECT_EQ(RunProgram("/a"), 2);
  EXPECT_EQ(RunProgram("--help"), 0);
  EXPECT_EQ(RunProgram("--version"), 0);
}
#endif

}  // namespace
