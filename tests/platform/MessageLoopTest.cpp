/*
 * Checks the order and the destination of window messages on a headless session. Each test creates
 * its session first, creates logging windows in it, injects input or calls window functions, lets
 * the session run, and then reads the messages that each window recorded. Input for a later moment
 * is scheduled with At and is delivered while RunFor runs, also from within a modal loop nested in
 * a message handler. Logs are often cleared after setup so that creation messages do not count.
 */
#include <gtest/gtest.h>

#include "platform/Messages.h"
#include "platform/Timers.h"
#include "platform/headless/HeadlessSession.h"
#include "tests/platform/WindowTestSupport.h"

namespace {

// Sends WM_USER+2 from inside the handler of WM_USER+1 and posts WM_USER+3.
class OrderWnd : public LoggingWnd {
 public:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    // The base call comes first so that this message is logged before the one sent below.
    const LRESULT r = LoggingWnd::WindowProc(message, wParam, lParam);
    if (message == WM_USER + 1) {
      // Posted before the send, yet handled after it: a posted message waits in the queue, while
      // SendMessage runs the handler before it returns.
      PostMessage(WM_USER + 3);
      SendMessage(WM_USER + 2);
    }
    return r;
  }
};

TEST(MessageOrder, SentMessagesRunAtOncePostedOnesInOrder) {
  HeadlessSession session;
  OrderWnd wnd;
  ASSERT_TRUE(wnd.Create("order"));
  wnd.log.clear();
  wnd.PostMessage(WM_USER + 1);
  wnd.PostMessage(WM_USER + 4);
  session->RunUntilIdle();
  // WM_USER+4 is already queued when the handler of WM_USER+1 posts WM_USER+3, so +3 goes behind
  // it. The sent +2 skips the queue altogether.
  std::vector<UINT> expected{WM_USER + 1, WM_USER + 2, WM_USER + 4, WM_USER + 3};
  EXPECT_EQ(wnd.Messages(), expected);
}

TEST(MessageOrder, PostingToADestroyedWindowFailsAndQueuedOnesAreDropped) {
  HeadlessSession session;
  LoggingWnd a;
  ASSERT_TRUE(a.Create("a"));
  // Kept apart from the object, because the test posts to the handle after the window is gone.
  const HWND h = a.m_hWnd;
  a.PostMessage(WM_USER);
  a.DestroyWindow();
  EXPECT_FALSE(PostMessage(h, WM_USER, 0, 0));
  MSG msg;
  // The message posted before the destruction must have left the queue along with its window.
  EXPECT_FALSE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
}

TEST(MessageLoop, ShowMaximisedErasesSizesThenUpdatePaints) {
  HeadlessSession session(800, 600);
  LoggingWnd wnd;
  ASSERT_TRUE(wnd.Create("", WS_POPUP, RECT{0, 0, 800, 600}, nullptr, WS_EX_TOPMOST));
  EXPECT_FALSE(wnd.IsWindowVisible()) << "created hidden";
  wnd.log.clear();
  wnd.ShowWindow(SW_SHOWMAXIMIZED);
  wnd.UpdateWindow();
  std::vector<UINT> seen;
  // Showing a window brings other messages too. Only these four are kept, so the comparison fixes
  // their order and nothing else.
  for (UINT m : wnd.Messages()) {
    if (m == WM_ERASEBKGND || m == WM_SIZE || m == WM_PAINT || m == WM_SHOWWINDOW) seen.push_back(m);
  }
  EXPECT_EQ(seen, (std::vector<UINT>{WM_SHOWWINDOW, WM_ERASEBKGND, WM_SIZE, WM_PAINT}));
  for (const auto& e : wnd.log) {
    if (e.message == WM_SIZE) {
      EXPECT_EQ(e.wParam, SIZE_MAXIMIZED);
      // WM_SIZE packs the client width into the low word of lParam and the height into the high
      // word.
      EXPECT_EQ(LOWORD(static_cast<DWORD>(e.lParam)), 800);
      EXPECT_EQ(HIWORD(static_cast<DWORD>(e.lParam)), 600);
    }
  }
  // The default paint validated the window: nothing more to paint.
  wnd.log.clear();
  session->RunUntilIdle();
  EXPECT_EQ(wnd.Count(WM_PAINT), 0);
  ASSERT_NE(session->WindowTitled(""), nullptr);
  EXPECT_TRUE(session->WindowTitled("")->fullScreen);
}

// A dialog-like window that runs a modal loop when it gets WM_USER, ends it on Escape.
class ModalWnd : public LoggingWnd {
 public:
  int result = 0;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    // The loop is told to end before the base handler runs, and the key is still logged like any
    // other.
    if (message == WM_KEYDOWN && wParam == VK_ESCAPE) EndModalLoop(IDCANCEL);
    return LoggingWnd::WindowProc(message, wParam, lParam);
  }
};

// The owner: a key runs the modal "dialog" inside its handler, as a password prompt does.
class OwnerWnd : public LoggingWnd {
 public:
  ModalWnd* dialog = nullptr;
  int modalResult = 0;
  bool inModal = false;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    const LRESULT r = LoggingWnd::WindowProc(message, wParam, lParam);
    // The guard keeps a key that reaches the owner during the modal loop from opening a second
    // dialog inside the first.
    if (message == WM_KEYDOWN && !inModal) {
      inModal = true;
      EnableWindow(FALSE);
      dialog->Create("Password please", WS_POPUP | WS_CAPTION, RECT{100, 100, 300, 200}, this);
      dialog->ShowWindow(SW_SHOW);
      dialog->SetTimer(1001, 1);
      // Does not return until the loop ends, so this key's handler stays on the stack while the
      // loop dispatches the messages of both windows.
      modalResult = dialog->RunModalLoop();
      // The owner is enabled before the dialog goes away. A disabled window cannot take
      // activation, which would otherwise have to go elsewhere.
      EnableWindow(TRUE);
      dialog->DestroyWindow();
      inModal = false;
    }
    return r;
  }
};

class ModalLoop : public ::testing::Test {
 protected:
  // Declared before the windows, so it is constructed first and destroyed last, and the windows
  // live within the session.
  HeadlessSession session{640, 480};
  OwnerWnd owner;
  ModalWnd dialog;
  void SetUp() override {
    owner.dialog = &dialog;
    ASSERT_TRUE(owner.Create("saver", WS_POPUP, RECT{0, 0, 640, 480}, nullptr, WS_EX_TOPMOST));
    owner.ShowWindow(SW_SHOWMAXIMIZED);
    owner.SetTimer(1000, 2);
    // Handles what showing the owner has queued, so that the tests start from a quiet session.
    session->RunUntilIdle();
  }
};

TEST_F(ModalLoop, OwnerKeepsItsTimerButTakesNoInputWhileTheDialogRuns) {
  int timersDuringModal = 0;
  // Stays at -1 if the scheduled step never runs, which a count of zero could not tell apart.
  int ownerKeysDuringModal = -1;
  // This key opens the dialog. The steps at 400 and 1000 therefore run inside the modal loop, and
  // the last one ends it.
  session->At(100, [&] { session->KeyDown('A'); });
  session->At(400, [&] {
    ownerKeysDuringModal = owner.Count(WM_KEYDOWN);
    session->MouseMove(10, 10);  // over the disabled owner
    // The point (10, 10) lies outside the dialog, which starts at (100, 100), so the click can
    // only hit the owner.
    session->Click(0, 10, 10);
    session->KeyDown('B');       // goes to the dialog, which has the focus
  });
  session->At(1000, [&] {
    // Counted from the start of the owner's timer, not from the opening of the dialog: about 1000
    // / 54.9, or 18 ticks.
    timersDuringModal = owner.Count(WM_TIMER);
    session->KeyDown(VK_ESCAPE);
  });
  session->RunFor(1200);
  EXPECT_EQ(ownerKeysDuringModal, 1);
  EXPECT_EQ(owner.Count(WM_KEYDOWN), 1) << "no key reached the owner while it was disabled";
  EXPECT_EQ(owner.Count(WM_LBUTTONDOWN), 0);
  EXPECT_EQ(owner.Count(WM_MOUSEMOVE), 0);
  // At least B and Escape.
  EXPECT_GE(dialog.Count(WM_KEYDOWN), 2);
  EXPECT_GT(dialog.Count(WM_TIMER), 10);
  // 2 ms on the tick grid: one per 54.9 ms, also while the modal loop ran (100..1000 ms).
  EXPECT_GE(timersDuringModal, 17);
  EXPECT_EQ(owner.modalResult, IDCANCEL);
  EXPECT_FALSE(IsWindow(dialog.m_hWnd));
  EXPECT_EQ(GetActiveWindow(), owner.m_hWnd) << "activation returns to the owner";
  EXPECT_EQ(GetFocus(), owner.m_hWnd);
}

TEST_F(ModalLoop, ATimeCapEndsAModalLoopThatNeverEnds) {
  // No Escape is scheduled, so only the cap can end the loop: it allows 5000 ms beyond the 100
  // that RunFor is given.
  session->SetTimeCapGrace(5000);
  session->At(10, [&] { session->KeyDown('A'); });
  EXPECT_FALSE(session->RunFor(100));
  EXPECT_TRUE(session->CapReached());
  EXPECT_EQ(owner.modalResult, -1) << "WM_QUIT ends the modal loop";
  EXPECT_TRUE(QuitRequested());
  // The run, the grace and at most one more timer tick of about 55 ms.
  EXPECT_LE(GetTickCount(), 100u + 5000u + 55u);
}

TEST(Activation, DeactivationCanBeRefusedAndAnotherApplicationIsReported) {
  HeadlessSession session;
  LoggingWnd a, b;
  ASSERT_TRUE(a.Create("a"));
  ASSERT_TRUE(b.Create("b"));
  a.ShowWindow(SW_SHOW);
  EXPECT_EQ(GetActiveWindow(), a.m_hWnd);
  EXPECT_EQ(GetFocus(), a.m_hWnd);
  EXPECT_EQ(a.Count(WM_ACTIVATEAPP), 1);

  a.refuseDeactivation = true;
  a.log.clear();
  b.ShowWindow(SW_SHOW);
  EXPECT_EQ(GetActiveWindow(), a.m_hWnd) << "a refused to give up activation";
  // The refusal is settled before WM_ACTIVATE, so a window that stays active is not told
  // otherwise.
  EXPECT_EQ(a.Count(WM_ACTIVATE), 0);

  a.refuseDeactivation = false;
  a.log.clear();
  b.SetActiveWindow();
  EXPECT_EQ(GetActiveWindow(), b.m_hWnd);
  ASSERT_EQ(a.Count(WM_ACTIVATE), 1);
  for (const auto& e : a.log) {
    if (e.message == WM_ACTIVATE) {
      // The low word of wParam holds the activation state.
      EXPECT_EQ(LOWORD(static_cast<DWORD>(e.wParam)), WA_INACTIVE);
    }
  }
  EXPECT_EQ(a.Count(WM_KILLFOCUS), 1);
  EXPECT_EQ(b.Count(WM_SETFOCUS), 1);

  a.log.clear();
  b.log.clear();
  session->OtherApplicationActivated();
  session->RunUntilIdle();
  auto bm = b.Messages();
  std::vector<UINT> order;
  for (UINT m : bm) {
    if (m == WM_NCACTIVATE || m == WM_ACTIVATE || m == WM_ACTIVATEAPP || m == WM_KILLFOCUS) order.push_back(m);
  }
  EXPECT_EQ(order, (std::vector<UINT>{WM_NCACTIVATE, WM_ACTIVATE, WM_ACTIVATEAPP, WM_KILLFOCUS}));
  // Window a was not the active one at this point, unlike b.
  EXPECT_EQ(a.Count(WM_ACTIVATEAPP), 1) << "every top-level window hears of it";
  EXPECT_EQ(GetActiveWindow(), nullptr);

  session->ApplicationReturned();
  session->RunUntilIdle();
  // Activation goes back to the window that had it when the application was left, not to the first
  // one created.
  EXPECT_EQ(GetActiveWindow(), b.m_hWnd);
}

TEST(Input, KeysGoToTheFocusAltMakesSystemKeysMouseInClientCoordinates) {
  HeadlessSession session;
  LoggingWnd wnd;
  ASSERT_TRUE(wnd.Create("w", WS_POPUP, RECT{50, 40, 250, 240}));
  wnd.ShowWindow(SW_SHOW);
  wnd.log.clear();
  session->Key('X');
  session->AltKey('X');
  session->Char('x');
  session->MouseMove(60, 45);
  session->ButtonDown(2, 61, 46);
  session->RunUntilIdle();
  std::vector<UINT> input;
  POINT lastMouse{};
  for (const auto& e : wnd.log) {
    if (e.message >= WM_KEYDOWN && e.message <= WM_MBUTTONUP && e.message != WM_SETCURSOR) input.push_back(e.message);
    if (e.message == WM_MOUSEMOVE) {
      // Client coordinates can be negative, so each half of lParam is read as a signed 16-bit
      // number.
      lastMouse = POINT{static_cast<std::int16_t>(LOWORD(static_cast<DWORD>(e.lParam))),
                        static_cast<std::int16_t>(HIWORD(static_cast<DWORD>(e.lParam)))};
    }
  }
  EXPECT_EQ(input, (std::vector<UINT>{WM_KEYDOWN, WM_KEYUP, WM_SYSKEYDOWN, WM_SYSKEYUP, WM_CHAR, WM_MOUSEMOVE,
                                      WM_RBUTTONDOWN}));
  // The window starts at (50, 40), so the screen point (60, 45) becomes (10, 5).
  EXPECT_EQ(lastMouse, (POINT{10, 5}));
  EXPECT_GE(wnd.Count(WM_SETCURSOR), 2);
}

TEST(Closing, CloseCommandDestroysAndTheFrameObjectIsDeleted) {
  HeadlessSession session;
  // Static because a member function of a local class cannot use an automatic variable of the
  // enclosing function.
  static int deleted = 0;
  struct Frame : CFrameWnd {
    ~Frame() override { ++deleted; }
  };
  // Created with new and not deleted here: the frame deletes itself once its window is destroyed,
  // so a delete in the test would be a second one.
  auto* frame = new Frame;
  ASSERT_TRUE(frame->Create(nullptr, "frame", WS_POPUP));
  // Read before the close, since the frame object no longer exists afterwards.
  const HWND h = frame->m_hWnd;
  SendMessage(h, WM_SYSCOMMAND, SC_CLOSE, 0);
  EXPECT_FALSE(IsWindow(h));
  EXPECT_EQ(deleted, 1);
}

// The desktop's close of a window reaches its top-level window as the
// system-menu close; it is input, so a disabled window does not take it.
TEST(Closing, TheDesktopsCloseIsTheTopLevelWindowsCloseCommand) {
  HeadlessSession session;
  LoggingWnd first, second, child;
  ASSERT_TRUE(first.Create("first", WS_POPUP | WS_VISIBLE));
  ASSERT_TRUE(second.Create("second", WS_POPUP | WS_VISIBLE));
  ASSERT_TRUE(child.Create("child", WS_CHILD | WS_VISIBLE, RECT{0, 0, 10, 10}, &first));
  // Makes the active window a known one, which the close request without a handle depends on.
  SetActiveWindow(second.m_hWnd);
  auto closes = [](const LoggingWnd& w) {
    int n = 0;
    // The low four bits of a WM_SYSCOMMAND wParam are used by the system and are masked off before
    // comparing.
    for (const LoggedMessage& m : w.log) n += m.message == WM_SYSCOMMAND && (m.wParam & 0xFFF0) == SC_CLOSE;
    return n;
  };

  session->CloseRequest(child.m_hWnd);
  session->RunUntilIdle();
  EXPECT_EQ(closes(first), 1) << "a child's close belongs to its top-level window";
  EXPECT_EQ(closes(child), 0);
  EXPECT_FALSE(IsWindow(first.m_hWnd)) << "a window without a handler of its own closes";

  session->CloseRequest(nullptr);
  session->RunUntilIdle();
  EXPECT_EQ(closes(second), 1) << "no window named: the active one";

  LoggingWnd disabled;
  ASSERT_TRUE(disabled.Create("disabled", WS_POPUP | WS_VISIBLE | WS_DISABLED));
  session->CloseRequest(disabled.m_hWnd);
  session->RunUntilIdle();
  EXPECT_EQ(closes(disabled), 0);
  EXPECT_TRUE(IsWindow(disabled.m_hWnd));
  EXPECT_FALSE(QuitRequested()) << "a window's close is no end of the session";
}

TEST(Closing, FailedCreationLeavesTheObjectAlive) {
  HeadlessSession session;
  struct Refusing : CFrameWnd {
    // Returning -1 from the WM_CREATE handler makes the creation fail.
    int OnCreate(LPCREATESTRUCT) { return -1; }
    const MessageMapBase* GetMessageMap() const override {
      using Map = MessageMap<Refusing>;
      // Built once, on the first call, and linked to the map of CFrameWnd, which takes the
      // messages that this one does not list.
      static const Map map(CFrameWnd::GetMessageMap(), {Map::On<WM_CREATE>(&Refusing::OnCreate)});
      return &map;
    }
  };
  Refusing frame;  // on the stack: deleting it would be a fault the sanitizer catches
  EXPECT_FALSE(frame.Create(nullptr, "x", WS_POPUP));
  EXPECT_EQ(frame.m_hWnd, nullptr);
  // The half-created window must not stay behind in the list of top-level windows.
  EXPECT_TRUE(TopLevelWindows().empty());
}

}  // namespace
