// Input and ending: what ends the saver, the mouse filter, the end sequence,
// loss of activation, and the password prompt of a protected saver.
#include <optional>

#include "platform/Messages.h"
#include "platform/SystemServices.h"
#include "platform/Timers.h"
#include "platform/WinUser.h"
#include "tests/saver/SaverTestSupport.h"

namespace {

using saver_test::RunOptions;
using saver_test::SaverRun;

// --- Unprotected ------------------------------------------------------------

struct MouseCase {
  const char* what;
  std::vector<POINT> moves;
  bool ends;
};

class MouseFilter : public ::testing::TestWithParam<MouseCase> {};

// The moves go straight to the frame with SendMessage, so each one is fully handled before the
// next. The first only records a place; a later one ends the saver if its place differs from the
// recorded one.
TEST_P(MouseFilter, OnlyARealChangeOfPlaceEnds) {
  const MouseCase& c = GetParam();
  SaverRun run;
  CMainFrame* f = run.Start();
  for (POINT p : c.moves) {
    // An ended saver takes its frame object with it, so f must not be used for the remaining
    // moves.
    if (!run.Alive()) break;
    f->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(static_cast<WORD>(p.x), static_cast<WORD>(p.y)));
  }
  // Handles whatever the moves left in the message queue before the result is read.
  run.Backend().RunUntilIdle();
  EXPECT_EQ(!run.Alive(), c.ends) << c.what;
}

// One pixel on either axis is enough, in either direction: (300,200) to (300,199) ends it. The
// last case starts at (0,0), which has to count as a recorded place and not as "no move seen yet";
// otherwise the step to (0,1) would be taken for the first move and the saver would go on.
INSTANTIATE_TEST_SUITE_P(Moves, MouseFilter,
                         ::testing::Values(MouseCase{"the first move anywhere", {{300, 200}}, false},
                                           MouseCase{"the same place again", {{300, 200}, {300, 200}}, false},
                                           MouseCase{"one pixel across", {{300, 200}, {301, 200}}, true},
                                           MouseCase{"one pixel down", {{300, 200}, {300, 199}}, true},
                                           MouseCase{"first move at the origin, then away", {{0, 0}, {0, 1}}, true}));

// The same rule with moves that come in through the backend and the message loop: (10,10) is
// recorded, (10,10) again is no change, and (11,10) ends it.
TEST(MouseFilterOnTheDesktop, PointerMovesReportedByTheBackend) {
  SaverRun run;
  run.Start();
  run.Backend().MouseMove(10, 10);
  run.Backend().RunUntilIdle();
  EXPECT_TRUE(run.Alive());
  run.Backend().MouseMove(10, 10);
  run.Backend().RunUntilIdle();
  EXPECT_TRUE(run.Alive());
  run.Backend().MouseMove(11, 10);
  run.Backend().RunUntilIdle();
  EXPECT_FALSE(run.Alive());
}

struct InputCase {
  const char* what;
  std::function<void(HeadlessBackend&)> input;
  bool ends;
};

class InputEnds : public ::testing::TestWithParam<InputCase> {};

TEST_P(InputEnds, KeysAndButtonsEndReleasesAndCharactersDoNot) {
  const InputCase& c = GetParam();
  SaverRun run;
  run.Start();
  c.input(run.Backend());
  run.Backend().RunUntilIdle();
  EXPECT_EQ(!run.Alive(), c.ends) << c.what;
  // The running notice has to agree with the saver's state: withdrawn when it ends, still on when
  // the event is ignored.
  EXPECT_EQ(run.Backend().ScreenSaverRunning(), !c.ends) << c.what;
}

// The two button releases differ: the left one ends the saver, the right one does not. A key
// counts when pressed, so its release and the character made from it are ignored.
INSTANTIATE_TEST_SUITE_P(
    Events, InputEnds,
    ::testing::Values(InputCase{"a key", [](HeadlessBackend& b) { b.KeyDown('A'); }, true},
                      InputCase{"alt with a key", [](HeadlessBackend& b) { b.KeyDown('X', true); }, true},
                      InputCase{"left button", [](HeadlessBackend& b) { b.ButtonDown(0, 5, 5); }, true},
                      InputCase{"middle button", [](HeadlessBackend& b) { b.ButtonDown(1, 5, 5); }, true},
                      InputCase{"right button", [](HeadlessBackend& b) { b.ButtonDown(2, 5, 5); }, true},
                      InputCase{"left button release", [](HeadlessBackend& b) { b.ButtonUp(0, 5, 5); }, true},
                      InputCase{"key release", [](HeadlessBackend& b) { b.KeyUp('A'); }, false},
                      InputCase{"right button release", [](HeadlessBackend& b) { b.ButtonUp(2, 5, 5); }, false},
                      InputCase{"a character", [](HeadlessBackend& b) { b.Char('a'); }, false},
                      InputCase{"another application", [](HeadlessBackend& b) { b.OtherApplicationActivated(); },
                                true},
                      InputCase{"the desktop closing the window",
                                [](HeadlessBackend& b) { b.CloseRequest(GetActiveWindow()); }, true}));

// Watches the end sequence through what it tells the system: each entry says
// what had already happened when the sound was stopped, the notice withdrawn
// and the window object deleted.
class EndRecorder : public HeadlessBackend {
 public:
  std::vector<std::string> log;
  // Off until the test is about to end the saver, so that sounds stopped or notices given during
  // start and the first burst leave no entries.
  bool ending = false;

  void StopSound() override {
    // The state is read before the call is passed on, so the entry tells what was already done at
    // that moment. No next due time counts as a stopped timer.
    if (ending) log.push_back(std::string("sound stopped, timer ") + (timers::NextDue() ? "running" : "stopped") +
                              ", sounds " + (g_hSound1 ? "held" : "released"));
    HeadlessBackend::StopSound();
  }
  void SetScreenSaverRunning(bool running) override {
    if (ending && !running) log.push_back(std::string("notice off, sounds ") + (g_hSound1 ? "held" : "released"));
    HeadlessBackend::SetScreenSaverRunning(running);
  }
};
// The frame is created inside SaverRun::Start, so its destructor finds the recorder through this
// pointer. While it is null, the destructor records nothing.
EndRecorder* g_recorder = nullptr;

class ObservedFrame : public CMainFrame {
 public:
  ~ObservedFrame() override {
    if (g_recorder) {
      g_recorder->log.push_back(std::string("window gone, notice ") + (ScreenSaverRunningNotice() ? "on" : "off"));
    }
  }
};

// The recorder has to be installed before Start, so that the frame deals with it from its first
// call on.
TEST(EndSequence, TimerSoundReleaseNoticeThenClose) {
  SaverRun run;
  EndRecorder recorder;
  g_recorder = &recorder;
  InstallBackend(&recorder);
  CMainFrame* f = run.Start<ObservedFrame>();
  recorder.RunUntilIdle();
  run.Step();  // the first burst starts a sound
  ASSERT_TRUE(recorder.SoundPlaying());
  recorder.ending = true;
  f->SendMessage(WM_KEYDOWN, 'Q', 0);
  // The whole sequence runs inside the SendMessage above. The sound is stopped while its handle is
  // still held, the handles are released before the notice goes, and the frame is deleted last.
  EXPECT_EQ(recorder.log, (std::vector<std::string>{"sound stopped, timer stopped, sounds held",
                                                    "notice off, sounds released", "window gone, notice off"}));
  EXPECT_FALSE(recorder.SoundPlaying());
  EXPECT_FALSE(run.Alive());
  // The main window is gone, so the program's loop ends.
  EXPECT_FALSE(recorder.RunUntilIdle());
  g_recorder = nullptr;
  // The recorder is declared after run and so destroyed before it; run's own backend must be back
  // in place by then.
  InstallBackend(&run.Backend());
}

struct TimerCase {
  const char* settings;
  int steps;  // in 1099 ms
};

class FrameTimer : public ::testing::TestWithParam<TimerCase> {};

// The period is ADelay + 1 ms, run on whole 54.9 ms ticks: ADelay 1 steps every
// tick (20 in 1.099 s), up to 53 (54 ms); from 54 (55 ms) to 100, every second tick.
TEST_P(FrameTimer, RunsOneStepPerExpiry) {
  SaverRun run(RunOptions::Settings(GetParam().settings));
  CMainFrame* f = run.Start();
  int steps = 0;
  f->m_onStepDone = [&steps] { ++steps; };
  // 1099 ms is just over 20 ticks (20 x 54.9 = 1098), which also makes 10 double ticks, so the
  // last expected step falls inside the run and the next one well outside.
  run.Backend().RunFor(1099);
  EXPECT_EQ(steps, GetParam().steps);
}

INSTANTIATE_TEST_SUITE_P(Delays, FrameTimer,
                         ::testing::Values(TimerCase{"ADelay=1\n", 20}, TimerCase{"ADelay=100\n", 10},
                                           TimerCase{"ADelay=53\n", 20},
                                           TimerCase{"ADelay=54\n", 10}));

// --- Protected ----------------------------------------------------------------

// A prompt that shows a window with the prompt's caption for a while and then
// gives a scripted answer, as the password dialog would.
struct PromptScript {
  std::vector<int> answers;  // one per prompt; 2 (cancel) when they run out
  // In ms of the backend's clock. It must be longer than the 1 ms after which whileOpen runs.
  DWORD openFor = 50;
  std::function<void()> whileOpen;  // run once the prompt is open
  int opened = 0;
};

class ScriptedPrompt : public CSaverPrompt {
 public:
  explicit ScriptedPrompt(PromptScript& script) : m_script(script) {}
  // Schedules its own answer on the backend's clock and then runs a real modal loop, so timers and
  // messages of the saver are handled while the prompt is open.
  int DoModal() override {
    const int answer = m_script.opened < static_cast<int>(m_script.answers.size())
                           ? m_script.answers[static_cast<std::size_t>(m_script.opened)]
                           : IDCANCEL;
    // Counted before the loop runs, so a second prompt opened from within it would show in the
    // count and take the next answer.
    ++m_script.opened;
    CWnd window;
    window.CreateEx(WS_EX_TOPMOST, nullptr, kPasswordPromptCaption, WS_POPUP | WS_VISIBLE, 200, 150, 240, 120,
                    nullptr, 0);
    auto& backend = static_cast<HeadlessBackend&>(TheBackend());
    if (m_script.whileOpen) backend.After(1, m_script.whileOpen);
    // Holding the local window by reference works because RunModalLoop returns only once this call
    // has ended it.
    backend.After(m_script.openFor, [&window, answer] { window.EndModalLoop(answer); });
    const int result = window.RunModalLoop();
    window.DestroyWindow();
    return result;
  }

 private:
  // The factory makes a new prompt object each time, so the count and the answers live in the
  // fixture's script.
  PromptScript& m_script;
};

class Protected : public ::testing::Test {
 protected:
  Protected() : run(RunOptions::Settings("Protect=1\n")) {
    SetPasswordPromptFactory([this] { return std::make_unique<ScriptedPrompt>(script); });
  }
  void Move(int x, int y) {
    f->SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y)));
  }
  // Declared before run, so it is destroyed after it and outlives any prompt the saver opens.
  PromptScript script;
  SaverRun run;
  CMainFrame* f = nullptr;
};

// With no answers scripted, each prompt is cancelled. SendMessage returns after the prompt has
// closed, so the times below count from the cancel: 100 ms is inside the quiet period, 100 + 300 =
// 400 ms is past it.
TEST_F(Protected, CancelKeepsItRunningWithAQuietPeriodForTheMouse) {
  f = run.Start();
  Move(100, 100);  // the first move only records the place
  Move(101, 100);
  EXPECT_EQ(script.opened, 1);
  ASSERT_TRUE(run.Alive());
  EXPECT_TRUE(run.Backend().ScreenSaverRunning());

  run.Backend().RunFor(100);
  Move(150, 120);
  EXPECT_EQ(script.opened, 1) << "within 300 ms movement only updates the place";
  // If the place were not kept up to date, a pointer resting at (150,120) would later be compared
  // with (101,100) and seem to have moved.
  EXPECT_EQ(f->m_ptLastMouse, (POINT{150, 120}));

  run.Backend().RunFor(300);
  Move(160, 120);
  EXPECT_EQ(script.opened, 2) << "400 ms later movement asks again";
}

// No time passes between the two keys, so the quiet period holds for mouse movement but not for
// keys.
TEST_F(Protected, AKeyRightAfterTheCancelAsksAgainAtOnce) {
  f = run.Start();
  f->SendMessage(WM_KEYDOWN, 'A', 0);
  f->SendMessage(WM_KEYDOWN, 'A', 0);
  EXPECT_EQ(script.opened, 2);
  EXPECT_TRUE(run.Alive());
}

TEST_F(Protected, TheRightPasswordEnds) {
  script.answers = {IDOK};
  f = run.Start();
  f->SendMessage(WM_LBUTTONDOWN, 0, 0);
  EXPECT_EQ(script.opened, 1);
  EXPECT_FALSE(run.Alive());
  EXPECT_FALSE(run.Backend().ScreenSaverRunning());
}

TEST_F(Protected, HoldsKeyboardAndPointerUntilItEnds) {
  script.answers = {IDCANCEL, IDOK};
  f = run.Start();
  EXPECT_TRUE(run.Backend().InputGrabbed());
  f->SendMessage(WM_KEYDOWN, 'A', 0);
  ASSERT_TRUE(run.Alive());
  EXPECT_TRUE(run.Backend().InputGrabbed()) << "a cancelled prompt keeps the input";
  f->SendMessage(WM_KEYDOWN, 'A', 0);
  EXPECT_FALSE(run.Alive());
  EXPECT_FALSE(run.Backend().InputGrabbed());
}

TEST(Unprotected, LeavesTheInputToTheDesktop) {
  SaverRun run;
  run.Start();
  EXPECT_FALSE(run.Backend().InputGrabbed());
}

// Sent messages reach the frame at once, while the posted end request is delivered by the prompt's
// own loop; neither may open a second prompt or end the saver.
TEST_F(Protected, InputWhileThePromptIsOpenDoesNothing) {
  script.openFor = 200;
  bool reached = false;
  script.whileOpen = [this, &reached] {
    reached = true;
    f->SendMessage(WM_KEYDOWN, 'B', 0);
    f->SendMessage(WM_RBUTTONDOWN, 0, 0);
    f->PostMessage(WM_SAVER_ENDREQUEST);
  };
  f = run.Start();
  int steps = 0;
  f->m_onStepDone = [&steps] { ++steps; };
  f->SendMessage(WM_KEYDOWN, 'A', 0);
  // Without this check the test would also pass if the input had never been sent.
  EXPECT_TRUE(reached);
  EXPECT_EQ(script.opened, 1);
  EXPECT_TRUE(run.Alive());
  // At one step per 54.9 ms tick, the 200 ms the prompt is open hold three whole ticks (164.7 ms).
  EXPECT_GE(steps, 3) << "frame steps go on behind the prompt";
}

TEST_F(Protected, LosingActivationAsksForThePassword) {
  f = run.Start();
  run.Backend().OtherApplicationActivated();
  run.Backend().RunUntilIdle();
  EXPECT_GE(script.opened, 1);
  EXPECT_TRUE(run.Alive());
}

// A window manager's close is input: the password first. Only the session's
// own end (the desktop shutting down, a signal) ends it without one.
TEST_F(Protected, TheDesktopClosingTheWindowAsksForThePassword) {
  script.answers = {IDCANCEL, IDOK};
  f = run.Start();
  const HWND saver = f->m_hWnd;
  run.Backend().CloseRequest(saver);
  run.Backend().RunUntilIdle();
  EXPECT_EQ(script.opened, 1);
  ASSERT_TRUE(run.Alive()) << "closed without the password";
  EXPECT_TRUE(run.Backend().ScreenSaverRunning());
  // Passes the 300 ms quiet period, so that it can have no part in how the second close is
  // handled.
  run.Backend().RunFor(400);
  run.Backend().CloseRequest(saver);
  run.Backend().RunUntilIdle();
  EXPECT_EQ(script.opened, 2);
  EXPECT_FALSE(run.Alive()) << "the right password after a close ends it";
}

TEST_F(Protected, TheSessionsEndEndsItWithoutAPrompt) {
  f = run.Start();
  run.Backend().SessionEnds();
  EXPECT_FALSE(run.Backend().RunUntilIdle());
  EXPECT_TRUE(QuitRequested());
  EXPECT_EQ(script.opened, 0);
}

// The factory gives a null pointer here. The saver must treat that like a cancel: stay on and
// start the quiet period.
TEST_F(Protected, NoPromptAtAllCountsAsNotAccepted) {
  SetPasswordPromptFactory([] { return std::unique_ptr<CSaverPrompt>(); });
  f = run.Start();
  f->SendMessage(WM_KEYDOWN, 'A', 0);
  EXPECT_TRUE(run.Alive());
  EXPECT_GT(g_dwQuietUntil, 0u);
}

TEST_F(Protected, ThePromptsOwnActivationEndsNothing) {
  f = run.Start();
  // Answering FALSE to WM_NCACTIVATE refuses the change to inactive.
  EXPECT_FALSE(f->OnNcActivate(FALSE)) << "without a prompt the saver keeps the activation";
  f->SendMessage(WM_KEYDOWN, 'A', 0);  // opens and cancels the prompt, which took the activation meanwhile
  // Delivers activation messages still queued from the prompt's opening and closing; none of them
  // may ask again.
  run.Backend().RunUntilIdle();
  EXPECT_EQ(script.opened, 1);
}

}  // namespace
