/*
 * Sends messages to headless windows and compares the strings their handlers record with what
 * should have run. A class finds its handlers through a static map linked to its base's map, so a
 * derived entry wins and the base's other entries still apply. Map::On unpacks WPARAM and LPARAM
 * into the handler's typed arguments, whereas Map::Message passes them as they are. A command that
 * the frame does not handle goes on to the application object.
 */
#include <gtest/gtest.h>

#include "platform/FrameWnd.h"
#include "platform/WinApp.h"
#include "platform/headless/HeadlessSession.h"

namespace {

class BaseWnd : public CWnd {
 public:
  std::vector<std::string> calls;
  void OnTimer(UINT id) { calls.push_back("base timer " + std::to_string(id)); }
  void OnSize(UINT type, int cx, int cy) {
    calls.push_back("size " + std::to_string(type) + " " + std::to_string(cx) + "x" + std::to_string(cy));
  }

 protected:
  const MessageMapBase* GetMessageMap() const override {
    using Map = MessageMap<BaseWnd>;
    // Built once, on the first call, and shared by all objects of the class. Passing the base's
    // map as parent keeps the inherited handlers reachable.
    static const Map map(CWnd::GetMessageMap(),
                         {Map::On<WM_TIMER>(&BaseWnd::OnTimer), Map::On<WM_SIZE>(&BaseWnd::OnSize)});
    return &map;
  }
};

class DerivedWnd : public BaseWnd {
 public:
  void OnTimer(UINT id) { calls.push_back("derived timer " + std::to_string(id)); }
  void OnKeyDown(UINT ch, UINT rep, UINT flags) {
    calls.push_back("key " + std::to_string(ch) + " " + std::to_string(rep) + " " + std::to_string(flags));
  }
  void OnMouseMove(UINT, POINT p) { calls.push_back("move " + std::to_string(p.x) + "," + std::to_string(p.y)); }
  BOOL OnNcActivate(BOOL active) {
    calls.push_back("ncactivate " + std::to_string(active));
    // Deactivation is answered here without the base, while activation returns the base's answer,
    // so the test sees both paths.
    return active ? CWnd::OnNcActivate(active) : FALSE;
  }
  LRESULT OnEndRequest(WPARAM, LPARAM) {
    calls.push_back("end request");
    return 7;
  }

 protected:
  const MessageMapBase* GetMessageMap() const override {
    using Map = MessageMap<DerivedWnd>;
    static const Map map(BaseWnd::GetMessageMap(), {
                                                       Map::On<WM_TIMER>(&DerivedWnd::OnTimer),
                                                       Map::On<WM_KEYDOWN>(&DerivedWnd::OnKeyDown),
                                                       Map::On<WM_MOUSEMOVE>(&DerivedWnd::OnMouseMove),
                                                       Map::On<WM_NCACTIVATE>(&DerivedWnd::OnNcActivate),
                                                       Map::Message(WM_USER + 5, &DerivedWnd::OnEndRequest),
                                                   });
    return &map;
  }
};

class CountingApp : public CWinApp {
 public:
  int exits = 0;
  void OnAppExit() { ++exits; }

 protected:
  const MessageMapBase* GetMessageMap() const override {
    using Map = MessageMap<CountingApp>;
    static const Map map(CWinApp::GetMessageMap(), {Map::Command(ID_APP_EXIT, &CountingApp::OnAppExit)});
    return &map;
  }
};

TEST(MessageMaps, DerivedEntriesWinBaseEntriesRemainArgumentsAreCracked) {
  HeadlessSession session;
  DerivedWnd wnd;
  ASSERT_TRUE(wnd.CreateEx(0, nullptr, "w", WS_POPUP, 0, 0, 10, 10, nullptr, 0));
  wnd.SendMessage(WM_TIMER, 1000);
  wnd.SendMessage(WM_SIZE, SIZE_MAXIMIZED, MAKELPARAM(1280, 1024));
  // 'Q' is 81; the low word 1 of the LPARAM becomes the repeat count and the high word 0x2000 the
  // flags, 8192.
  wnd.SendMessage(WM_KEYDOWN, 'Q', MAKELPARAM(1, 0x2000));
  // The x word is 0xFFFF and has to be sign-extended to arrive as -1 rather than 65535.
  wnd.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(static_cast<WORD>(-1), 5));
  EXPECT_EQ(wnd.SendMessage(WM_NCACTIVATE, FALSE), FALSE);
  EXPECT_EQ(wnd.SendMessage(WM_NCACTIVATE, TRUE), TRUE) << "the default processing answers TRUE";
  EXPECT_EQ(wnd.SendMessage(WM_USER + 5), 7);
  // Comparing the whole list also shows that the base OnTimer did not run beside the derived one.
  EXPECT_EQ(wnd.calls, (std::vector<std::string>{"derived timer 1000", "size 2 1280x1024", "key 81 1 8192",
                                                 "move -1,5", "ncactivate 0", "ncactivate 1", "end request"}));
  wnd.DestroyWindow();
}

TEST(MessageMaps, FrameCommandsNotHandledGoToTheApplication) {
  HeadlessSession session;
  CountingApp app;
  auto* frame = new CFrameWnd;
  ASSERT_TRUE(frame->Create(nullptr, "f", WS_POPUP));
  frame->SendMessage(WM_COMMAND, ID_APP_EXIT);
  EXPECT_EQ(app.exits, 1);
  // The result tells whether a handler was found; 12345 has none.
  EXPECT_TRUE(app.OnCmdMsg(ID_APP_EXIT));
  EXPECT_FALSE(app.OnCmdMsg(12345));
  frame->DestroyWindow();
}

}  // namespace
