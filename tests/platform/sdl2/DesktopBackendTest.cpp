// The desktop backend on a real X server of its own (Xvfb), with SDL's own
// video and audio drivers: windows, what they show, input and sound.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fcntl.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "tests/platform/sdl2/OtherXClient.h"
#include "tests/support/XvfbServer.h"
#include "platform/DesktopBackend.h"
#include "platform/Screen.h"

namespace {

const char* const kTitle = "Zumbly backend test";
const HWND kSaverWindow = reinterpret_cast<HWND>(std::uintptr_t{0x10});

std::vector<std::uint8_t> SquareWave() {
  constexpr int kRate = 8000, kCount = 1600;  // 0.2 s, 8-bit mono as the burst sounds are
  std::vector<std::uint8_t> w;
  w.reserve(44 + kCount);
  auto put32 = [&](std::uint32_t v) { for (int i = 0; i < 4; ++i) w.push_back(static_cast<std::uint8_t>(v >> (8 * i))); };
  auto put16 = [&](std::uint16_t v) { w.push_back(v & 0xFF); w.push_back(v >> 8); };
  auto tag = [&](const char* t) { for (int i = 0; i < 4; ++i) w.push_back(static_cast<std::uint8_t>(t[i])); };
  tag("RIFF"); put32(36 + kCount); tag("WAVE");
  tag("fmt "); put32(16); put16(1); put16(1); put32(kRate); put32(kRate); put16(1); put16(8);
  tag("data"); put32(kCount);
  for (int i = 0; i < kCount; ++i) w.push_back((i / 10) % 2 ? 200 : 56);
  return w;
}

class DesktopBackendTest : public ::testing::Test {
 protected:
  // Starts a server of the given size and the backend on it; skips when there is no Xvfb.
  void Open(const std::string& geometry, const std::vector<std::string>& serverOptions = {}) {
    StartServer(geometry, serverOptions);
    if (IsSkipped()) return;
    OpenBackend();
  }

  // Starts a server of the given size; skips when there is no Xvfb.
  void StartServer(const std::string& geometry, const std::vector<std::string>& options = {}) {
    std::string why;
    m_server = XvfbServer::Start(geometry, why, options);
    if (!m_server) GTEST_SKIP() << "no X server for the test: " << why;
  }

  // The backend on the server started last.
  void OpenBackend() {
    setenv("DISPLAY", m_server->Display().c_str(), 1);
    unsetenv("WAYLAND_DISPLAY");
    std::string error;
    m_backend = CreateDesktopBackend(error);
    ASSERT_TRUE(m_backend) << error;
  }

  void TearDown() override {
    m_backend.reset();
    m_server.reset();
  }

  Backend& backend() { return *m_backend; }

  // Collects events into m_events until `done` holds or five seconds pass.
  bool PumpUntil(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (true) {
      InputEvent e;
      while (backend().PollEvent(e)) m_events.push_back(e);
      if (done()) return true;
      if (std::chrono::steady_clock::now() > deadline) return false;
      backend().WaitForEvent(backend().Now() + 20);
    }
  }

  const InputEvent* Find(InputEvent::Kind kind, const std::function<bool(const InputEvent&)>& also = nullptr) {
    for (const InputEvent& e : m_events)
      if (e.kind == kind && (!also || also(e))) return &e;
    return nullptr;
  }

  std::string Run(const std::string& command, int* status = nullptr) {
    return RunCommand("DISPLAY=" + m_server->Display() + " " + command, status);
  }

  // A visible top-level window of the program.
  static TopLevelWindowInfo Window(std::uintptr_t id, const char* title, RECT rect, bool active = false) {
    TopLevelWindowInfo info;
    info.hwnd = reinterpret_cast<HWND>(id);
    info.title = title;
    info.rect = rect;
    info.visible = true;
    info.active = active;
    return info;
  }

  // The saver's window: top-most, covering the screen.
  static TopLevelWindowInfo SaverWindow() {
    TopLevelWindowInfo info = Window(reinterpret_cast<std::uintptr_t>(kSaverWindow), kTitle,
                                     RECT{0, 0, static_cast<std::int16_t>(TheScreen().Width()),
                                          static_cast<std::int16_t>(TheScreen().Height())});
    info.topmost = true;
    info.fullScreen = true;
    return info;
  }

  void ShowSaverWindow() { backend().TopLevelWindowsChanged({SaverWindow()}); }

  // Geometry of our window as the X server sees it, once it is viewable.
  std::string ViewableGeometry() {
    int status = 0;
    const std::string out = Run(std::string("xwininfo -name '") + kTitle + "' 2>/dev/null", &status);
    if (status != 0 || out.find("IsViewable") == std::string::npos) return "";
    auto field = [&](const char* name) {
      const auto at = out.find(name);
      return at == std::string::npos ? std::string() : std::to_string(std::atoi(out.c_str() + at + std::strlen(name)));
    };
    return field("Width: ") + "x" + field("Height: ");
  }

  // The X window of ours with the given title, or 0.
  OtherXClient::WindowId WindowNamed(const std::string& title) {
    const std::string out = Run("xwininfo -name '" + title + "' 2>/dev/null");
    const auto at = out.find("Window id: ");
    return at == std::string::npos ? 0 : std::strtoul(out.c_str() + at + 11, nullptr, 0);
  }

  void WaitForWindow(const std::string& geometry) {
    std::string seen;
    EXPECT_TRUE(PumpUntil([&] { return (seen = ViewableGeometry()) == geometry; }))
        << "window seen as '" << seen << "'";
  }

  // The root window as RGB triples, row by row.
  std::vector<std::uint8_t> Screenshot() { return m_server->RootRgb(); }

  std::unique_ptr<XvfbServer> m_server;
  std::unique_ptr<Backend> m_backend;
  std::vector<InputEvent> m_events;
};

struct Rgb {
  int r, g, b;
  friend bool operator==(const Rgb&, const Rgb&) = default;
};

Rgb PixelAt(const std::vector<std::uint8_t>& shot, int width, int x, int y) {
  const std::size_t at = (static_cast<std::size_t>(y) * width + x) * 3;
  if (at + 2 >= shot.size()) return Rgb{-1, -1, -1};
  return Rgb{shot[at], shot[at + 1], shot[at + 2]};
}

void FillRect(PaletteScreen& s, RECT r, std::uint8_t index, bool markDirty = true) {
  for (int y = r.top; y < r.bottom; ++y) std::memset(s.Row(y) + r.left, index, r.right - r.left);
  if (markDirty) s.MarkDirty(r);
}

void PaintPattern(PaletteScreen& s) {
  const PALETTEENTRY colours[] = {{0, 0, 0, 0}, {255, 0, 0, 0}, {0, 255, 0, 0}, {0, 0, 255, 0}, {200, 150, 100, 0}};
  s.SetHardwareEntries(0, colours);
  FillRect(s, RECT{0, 0, static_cast<std::int16_t>(s.Width()), static_cast<std::int16_t>(s.Height())}, 0);
  FillRect(s, RECT{10, 20, 110, 70}, 1);
  FillRect(s, RECT{500, 400, 520, 410}, 2);
  FillRect(s, RECT{static_cast<std::int16_t>(s.Width() - 30), static_cast<std::int16_t>(s.Height() - 30),
                   static_cast<std::int16_t>(s.Width()), static_cast<std::int16_t>(s.Height())},
           3);
}

bool Holds(const std::vector<std::string>& names, const std::string& name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

TEST(DesktopBackendNoDisplayTest, ReturnsNullWithAOneLineReason) {
  const char* saved = std::getenv("DISPLAY");
  const std::string display = saved ? saved : "";
  unsetenv("DISPLAY");
  unsetenv("WAYLAND_DISPLAY");
  unsetenv("SDL_VIDEODRIVER");
  std::string error;
  const std::unique_ptr<Backend> backend = CreateDesktopBackend(error);
  EXPECT_EQ(backend, nullptr);
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(error.find('\n'), std::string::npos) << error;
  EXPECT_NE(error.find("display"), std::string::npos) << error;
  if (saved) setenv("DISPLAY", display.c_str(), 1);
}

TEST_F(DesktopBackendTest, FullScreenWindowMapsAtTheDisplaySize) {
  Open("1280x1024x24");
  if (IsSkipped() || HasFatalFailure()) return;
  EXPECT_EQ(TheScreen().Width(), 1280);
  EXPECT_EQ(TheScreen().Height(), 1024);
  ShowSaverWindow();
  WaitForWindow("1280x1024");
  // Gone again when the platform's window goes.
  backend().TopLevelWindowsChanged({});
  EXPECT_TRUE(PumpUntil([&] { return ViewableGeometry().empty(); }));
}

// The window's pixels go to the server in memory shared with it where it has MIT-SHM, and
// through SDL's window surface where it has not (a remote display).
class DesktopBackendPresentTest : public DesktopBackendTest, public ::testing::WithParamInterface<bool> {
 protected:
  std::vector<std::string> ServerOptions() const {
    return GetParam() ? std::vector<std::string>{} : std::vector<std::string>{"-extension", "MIT-SHM"};
  }
};
INSTANTIATE_TEST_SUITE_P(SharedMemory, DesktopBackendPresentTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& p) { return p.param ? "Shared" : "NotShared"; });

// Drawn before the window exists, the scene must still show once it is mapped;
// later presents carry only what was marked as changed.
TEST_P(DesktopBackendPresentTest, PresentShowsThePaletteColoursAndOnlyWhatChanged) {
  Open("1280x1024x24", ServerOptions());
  if (IsSkipped() || HasFatalFailure()) return;
  PaletteScreen& screen = TheScreen();
  PaintPattern(screen);
  backend().Present(screen);
  ShowSaverWindow();
  WaitForWindow("1280x1024");
  backend().Present(screen);

  const Rgb black{0, 0, 0}, red{255, 0, 0}, green{0, 255, 0}, blue{0, 0, 255}, tan{200, 150, 100};
  std::vector<std::uint8_t> shot;
  auto shows = [&](int x, int y, Rgb c) { return PixelAt(shot, 1280, x, y) == c; };
  EXPECT_TRUE(PumpUntil([&] {
    shot = Screenshot();
    return shows(10, 20, red) && shows(109, 69, red) && shows(110, 70, black) && shows(9, 20, black) &&
           shows(505, 405, green) && shows(1279, 1023, blue) && shows(1249, 993, black);
  })) << "screenshot of " << shot.size() << " bytes";

  FillRect(screen, RECT{600, 600, 610, 610}, 4);                 // marked
  FillRect(screen, RECT{700, 700, 710, 710}, 4, /*markDirty=*/false);  // not marked
  backend().Present(screen);
  EXPECT_TRUE(PumpUntil([&] {
    shot = Screenshot();
    return shows(605, 605, tan);
  }));
  EXPECT_EQ(PixelAt(shot, 1280, 705, 705), black) << "an unmarked change was presented";

  // A palette change shows everywhere at once.
  const PALETTEENTRY white{255, 255, 255, 0};
  screen.SetHardwareEntries(1, std::span(&white, 1));
  backend().Present(screen);
  EXPECT_TRUE(PumpUntil([&] {
    shot = Screenshot();
    return shows(50, 50, Rgb{255, 255, 255}) && shows(705, 705, tan);
  }));
}

TEST_P(DesktopBackendPresentTest, HighDensityScreenShowsTheSceneAtTwiceItsSize) {
  Open("2048x1536x24", ServerOptions());
  if (IsSkipped() || HasFatalFailure()) return;
  PaletteScreen& screen = TheScreen();
  ASSERT_EQ(screen.Width(), 1024);
  ASSERT_EQ(screen.Height(), 768);
  PaintPattern(screen);
  ShowSaverWindow();
  WaitForWindow("2048x1536");
  backend().Present(screen);
  std::vector<std::uint8_t> shot;
  auto shows = [&](int x, int y, Rgb c) { return PixelAt(shot, 2048, x, y) == c; };
  EXPECT_TRUE(PumpUntil([&] {
    shot = Screenshot();
    // Screen pixels 10..109 x 20..69 become desktop pixels 20..219 x 40..139.
    return shows(20, 40, Rgb{255, 0, 0}) && shows(219, 139, Rgb{255, 0, 0}) && shows(19, 40, Rgb{0, 0, 0}) &&
           shows(220, 139, Rgb{0, 0, 0}) && shows(2047, 1535, Rgb{0, 0, 255});
  }));

  // The pointer is reported in screen pixels.
  Run("xdotool mousemove 301 401");
  EXPECT_TRUE(PumpUntil([&] {
    return Find(InputEvent::Kind::MouseMove, [](const InputEvent& e) { return e.x == 150 && e.y == 200; });
  }));
}

struct KeyCase {
  const char* xdotool;
  UINT vk;
  bool alt;
};

TEST_F(DesktopBackendTest, KeysArriveWithTheirVirtualKeys) {
  Open("1280x1024x24");
  if (IsSkipped() || HasFatalFailure()) return;
  ShowSaverWindow();
  WaitForWindow("1280x1024");
  const KeyCase cases[] = {
      {"a", 'A', false},           {"7", '7', false},         {"F5", 0x74, false},
      {"Escape", VK_ESCAPE, false}, {"Return", VK_RETURN, false}, {"BackSpace", VK_BACK, false},
      {"Left", VK_LEFT, false},    {"Home", VK_HOME, false},  {"alt+x", 'X', true},
  };
  for (const KeyCase& c : cases) {
    m_events.clear();
    Run(std::string("xdotool key ") + c.xdotool);
    auto matches = [&](const InputEvent& e) { return e.vk == c.vk; };
    EXPECT_TRUE(PumpUntil([&] { return Find(InputEvent::Kind::KeyUp, matches) != nullptr; })) << c.xdotool;
    const InputEvent* down = Find(InputEvent::Kind::KeyDown, matches);
    ASSERT_NE(down, nullptr) << c.xdotool;
    EXPECT_EQ(down->alt, c.alt) << c.xdotool;
  }

  m_events.clear();
  Run("xdotool key shift+e");
  EXPECT_TRUE(PumpUntil([&] { return Find(InputEvent::Kind::Char) != nullptr; }));
  const InputEvent* typed = Find(InputEvent::Kind::Char);
  ASSERT_NE(typed, nullptr);
  EXPECT_EQ(typed->ch, 'E');
  const InputEvent* shifted = Find(InputEvent::Kind::KeyDown, [](const InputEvent& e) { return e.vk == 'E'; });
  ASSERT_NE(shifted, nullptr);
  EXPECT_TRUE(shifted->shift);
}

TEST_F(DesktopBackendTest, PointerMovesAndButtonsArriveWithTheirPositions) {
  Open("1280x1024x24");
  if (IsSkipped() || HasFatalFailure()) return;
  ShowSaverWindow();
  WaitForWindow("1280x1024");
  Run("xdotool mousemove 100 200");
  EXPECT_TRUE(PumpUntil([&] {
    return Find(InputEvent::Kind::MouseMove, [](const InputEvent& e) { return e.x == 100 && e.y == 200; });
  }));

  struct ButtonCase {
    const char* xdotool;
    int button;
  };
  for (const ButtonCase& c : {ButtonCase{"1", 0}, ButtonCase{"2", 1}, ButtonCase{"3", 2}}) {
    m_events.clear();
    Run(std::string("xdotool click ") + c.xdotool);
    auto matches = [&](const InputEvent& e) { return e.button == c.button && e.x == 100 && e.y == 200; };
    EXPECT_TRUE(PumpUntil([&] { return Find(InputEvent::Kind::ButtonUp, matches) != nullptr; })) << c.xdotool;
    EXPECT_NE(Find(InputEvent::Kind::ButtonDown, matches), nullptr) << c.xdotool;
  }
}

// The wait sleeps on the display connection: until its deadline when nothing
// comes, and no longer than it takes input to arrive, wherever the input is
// by then (still at the server, read already, or sent while asleep).
TEST_F(DesktopBackendTest, AWaitLastsUntilItsDeadlineOrUntilInputArrives) {
  Open("1280x1024x24");
  if (IsSkipped() || HasFatalFailure()) return;
  PaletteScreen& screen = TheScreen();
  ShowSaverWindow();
  WaitForWindow("1280x1024");
  using Clock = std::chrono::steady_clock;
  auto waitMs = [&](DWORD ms) {
    const auto start = Clock::now();
    backend().WaitForEvent(backend().Now() + ms);
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
  };
  auto takeKey = [&](UINT vk) {
    m_events.clear();
    InputEvent e;
    while (backend().PollEvent(e)) m_events.push_back(e);
    return Find(InputEvent::Kind::KeyDown, [vk](const InputEvent& k) { return k.vk == vk; }) != nullptr;
  };

  // Mapping, focus and each key's release leave events behind for a while:
  // settled is when a short wait brings nothing more.
  auto settle = [&] {
    takeKey(0);
    for (int round = 0; round < 40; ++round) {
      waitMs(50);
      takeKey(0);
      if (m_events.empty()) return;
    }
  };
  settle();
  const long long quiet = waitMs(300);
  takeKey(0);
  EXPECT_TRUE(m_events.empty() && quiet >= 250) << "a wait with nothing to read ended after " << quiet << " ms";

  struct Case {
    const char* name;
    std::function<void()> before;  // what happens just before the wait
    const char* key;
    UINT vk;
    int sentAfterMs;  // 0: sent before the wait
  };
  const Case cases[] = {
      {"sent before", [] {}, "a", 'A', 0},
      // Presenting waits for the server's answer, and reads the key on the way.
      {"read while presenting",
       [&] {
         FillRect(screen, RECT{0, 0, 8, 8}, 1);
         backend().Present(screen);
       },
       "b", 'B', 0},
      {"sent while asleep", [] {}, "c", 'C', 200},
  };
  for (const Case& c : cases) {
    settle();
    std::thread sender;
    if (c.sentAfterMs == 0) {
      Run(std::string("xdotool key ") + c.key);
    } else {
      sender = std::thread([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(c.sentAfterMs));
        Run(std::string("xdotool key ") + c.key);
      });
    }
    c.before();
    const long long took = waitMs(5000);
    if (sender.joinable()) sender.join();
    EXPECT_LT(took, 2500) << c.name;
    if (c.sentAfterMs > 0) {
      EXPECT_GE(took, c.sentAfterMs / 2) << c.name << ": the wait did not sleep";
    }
    EXPECT_TRUE(takeKey(c.vk)) << c.name << ": the key is not there once the wait ends";
  }
}

// A window manager's close names the platform's window and is no end of the
// session: the program decides what a close means.
TEST_F(DesktopBackendTest, AWindowManagersCloseNamesTheWindowAndEndsNothing) {
  Open("1280x1024x24");
  if (IsSkipped() || HasFatalFailure()) return;
  OtherXClient wm(m_server->Display());
  ASSERT_TRUE(wm.Connected());
  ShowSaverWindow();
  WaitForWindow("1280x1024");
  const OtherXClient::WindowId window = WindowNamed(kTitle);
  ASSERT_NE(window, 0u);
  wm.RequestClose(window);
  ASSERT_TRUE(PumpUntil([&] { return Find(InputEvent::Kind::Close) != nullptr; }));
  EXPECT_EQ(Find(InputEvent::Kind::Close)->window, kSaverWindow);
  // The server reports in order: once this key arrives, so has anything the close caused.
  Run("xdotool key z");
  EXPECT_TRUE(PumpUntil([&] { return Find(InputEvent::Kind::KeyUp) != nullptr; }));
  EXPECT_EQ(Find(InputEvent::Kind::Quit), nullptr) << "a window's close ended the session";
  EXPECT_EQ(ViewableGeometry(), "1280x1024");
}

// SDL's own wake-up event can reach the server after the window it was sent
// to is gone (a window closed right after input): that must not end the
// program, neither while SDL runs nor when SDL closes its connections (the
// error is reported then, after SDL put back the handler it found). Xlib's
// handler is the process's, so any connection shows it; without the tolerance
// this test binary ends here with status 1.
TEST_F(DesktopBackendTest, AnEventSentToAWindowThatIsGoneEndsNothing) {
  Open("1280x1024x24");
  if (IsSkipped() || HasFatalFailure()) return;
  OtherXClient other(m_server->Display());
  ASSERT_TRUE(other.Connected());
  other.SendToGoneWindow();
  m_backend.reset();
  other.SendToGoneWindow();
  SUCCEED() << "still running";
}

// Configure mode: every dialog is a desktop window of its own. Focus moving
// between them is no loss of activation; focus moving away from them is.
TEST_F(DesktopBackendTest, OnlyFocusLeavingAllOurWindowsDeactivates) {
  Open("1280x1024x24");
  if (IsSkipped() || HasFatalFailure()) return;
  backend().TopLevelWindowsChanged({Window(0x21, "Zumbly second", RECT{400, 300, 600, 400}),
                                    Window(0x20, kTitle, RECT{100, 100, 400, 300})});
  WaitForWindow("300x200");
  const OtherXClient::WindowId firstId = WindowNamed(kTitle), secondId = WindowNamed("Zumbly second");
  ASSERT_NE(firstId, 0u);
  ASSERT_NE(secondId, 0u);
  const std::string first = std::to_string(firstId), second = std::to_string(secondId);

  Run("xdotool windowfocus --sync " + first);
  EXPECT_TRUE(PumpUntil([&] { return Find(InputEvent::Kind::AppActivated) != nullptr; }));
  m_events.clear();
  Run("xdotool windowfocus --sync " + second);
  Run("xdotool windowfocus --sync " + first);
  // The server reports in order: once this key arrives, so have the focus moves before it.
  Run("xdotool key z");
  EXPECT_TRUE(PumpUntil([&] { return Find(InputEvent::Kind::KeyUp) != nullptr; }));
  EXPECT_EQ(Find(InputEvent::Kind::AppDeactivated), nullptr);

  // Another client's window takes the focus.
  const std::string root = Run("xwininfo -root | sed -n 's/.*Window id: \\([^ ]*\\).*/\\1/p'");
  Run("xdotool windowfocus --sync " + root);
  EXPECT_TRUE(PumpUntil([&] { return Find(InputEvent::Kind::AppDeactivated) != nullptr; }));
}

// With no window manager nobody gives the focus back when a window goes: when
// a message box ends, the keyboard follows the program's activation back to
// the dialog that owned it.
TEST_F(DesktopBackendTest, WhenAModalWindowEndsTheKeyboardGoesBackToItsOwner) {
  Open("1280x1024x24");
  if (IsSkipped() || HasFatalFailure()) return;
  OtherXClient other(m_server->Display());
  ASSERT_TRUE(other.Connected());
  const RECT dialogRect{100, 100, 400, 300}, boxRect{150, 150, 350, 250};
  backend().TopLevelWindowsChanged({Window(0x20, kTitle, dialogRect, true)});
  WaitForWindow("300x200");
  const OtherXClient::WindowId dialog = WindowNamed(kTitle);
  ASSERT_NE(dialog, 0u);
  ASSERT_TRUE(PumpUntil([&] { return other.FocusedWindow() == dialog; }));

  backend().TopLevelWindowsChanged(
      {Window(0x21, "Zumbly box", boxRect, true), Window(0x20, kTitle, dialogRect, false)});
  OtherXClient::WindowId box = 0;
  ASSERT_TRUE(PumpUntil([&] { return (box = WindowNamed("Zumbly box")) != 0 && other.FocusedWindow() == box; }));

  backend().TopLevelWindowsChanged({Window(0x20, kTitle, dialogRect, true)});
  EXPECT_TRUE(PumpUntil([&] { return other.FocusedWindow() == dialog; }))
      << "the focus is on " << other.FocusedWindow() << ", not the dialog " << dialog;
  m_events.clear();
  Run("xdotool key z");
  EXPECT_TRUE(PumpUntil([&] { return Find(InputEvent::Kind::KeyUp) != nullptr; })) << "the key went nowhere";
}

TEST_F(DesktopBackendTest, WaveImagePlaysOnTheAudioDevice) {
  const std::string file = std::string(ZUMBLY_BINARY_DIR) + "/disk-audio-" + std::to_string(getpid()) + ".raw";
  std::remove(file.c_str());
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
  Open("1280x1024x24");
  if (IsSkipped() || HasFatalFailure()) return;

  const std::vector<std::uint8_t> notAWave = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'J', 'U', 'N', 'K'};
  EXPECT_FALSE(backend().PlaySound(notAWave));
  EXPECT_FALSE(backend().SoundPlaying());

  const std::vector<std::uint8_t> wave = SquareWave();
  ASSERT_TRUE(backend().PlaySound(wave));
  EXPECT_TRUE(backend().SoundPlaying());
  EXPECT_TRUE(PumpUntil([&] { return !backend().SoundPlaying(); }));
  m_backend.reset();  // closes the device, so that everything reaches the file
  unsetenv("SDL_AUDIODRIVER");
  unsetenv("SDL_DISKAUDIOFILE");

  std::ifstream in(file, std::ios::binary);
  const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::remove(file.c_str());
  std::size_t loud = 0;
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
    std::int16_t s;
    std::memcpy(&s, bytes.data() + i, 2);
    if (s > 4000 || s < -4000) ++loud;
  }
  // 0.2 s at the device's rate of at least 8000 samples a second, nearly all of it loud.
  EXPECT_GT(loud, 1000u) << bytes.size() << " bytes written";
}

// What this process writes on standard error while it lives.
class StderrCapture {
 public:
  explicit StderrCapture(const std::string& file) : m_file(file) {
    std::fflush(stderr);
    m_saved = dup(2);
    const int fd = open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(fd, 2);
    close(fd);
  }
  StderrCapture(const StderrCapture&) = delete;
  StderrCapture& operator=(const StderrCapture&) = delete;
  ~StderrCapture() {
    Restore();
    std::remove(m_file.c_str());
  }
  std::string Text() {
    Restore();
    std::ifstream in(m_file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }

 private:
  void Restore() {
    if (m_saved < 0) return;
    std::fflush(stderr);
    dup2(m_saved, 2);
    close(m_saved);
    m_saved = -1;
  }
  std::string m_file;
  int m_saved = -1;
};

// With no sound device the sounds stay silent, and libasound's own account of
// why goes nowhere: standard error is for the program's messages. A card that
// no machine has stands for a machine without sound, whatever this one has.
TEST_F(DesktopBackendTest, NoSoundDeviceIsSilentOnStandardError) {
  setenv("SDL_AUDIODRIVER", "alsa", 1);
  setenv("ALSA_CARD", "ZumblyNoSuchCard", 1);
  Open("1280x1024x24");
  if (IsSkipped() || HasFatalFailure()) return;
  std::string errors;
  bool played = true;
  {
    StderrCapture capture(std::string(ZUMBLY_BINARY_DIR) + "/stderr-" + std::to_string(getpid()) + ".txt");
    played = backend().PlaySound(SquareWave());
    backend().Beep(0);
    errors = capture.Text();
  }

  unsetenv("SDL_AUDIODRIVER");
  unsetenv("ALSA_CARD");
  EXPECT_FALSE(played) << "a device opened on a card that does not exist";
  EXPECT_FALSE(backend().SoundPlaying());
  EXPECT_EQ(errors, "");
}

TEST_F(DesktopBackendTest, StopSoundEndsPlayback) {
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", "/dev/null", 1);
  Open("1280x1024x24");
  if (IsSkipped() || HasFatalFailure()) return;
  ASSERT_TRUE(backend().PlaySound(SquareWave()));
  unsetenv("SDL_AUDIODRIVER");
  unsetenv("SDL_DISKAUDIOFILE");
  EXPECT_TRUE(backend().SoundPlaying());
  backend().StopSound();
  EXPECT_FALSE(backend().SoundPlaying());
}

// Between sounds the device is let go (its thread stops feeding it silence); the next sound
// opens it again.
TEST_F(DesktopBackendTest, TheAudioDeviceIsLetGoBetweenSounds) {
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", "/dev/null", 1);
  Open("1280x1024x24");
  if (IsSkipped() || HasFatalFailure()) return;
  const auto threads = [] {
    int n = 0;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/task")) n += entry.is_directory() ? 1 : 0;
    return n;
  };
  const int before = threads();
  for (int round = 0; round < 2; ++round) {
    ASSERT_TRUE(backend().PlaySound(SquareWave())) << "round " << round;
    EXPECT_EQ(threads(), before + 1) << "the device's thread, round " << round;
    EXPECT_TRUE(backend().SoundPlaying());
    EXPECT_TRUE(PumpUntil([&] { return !backend().SoundPlaying(); })) << "round " << round;
    EXPECT_TRUE(PumpUntil([&] { return threads() == before; })) << "the device was kept, round " << round;
  }
  unsetenv("SDL_AUDIODRIVER");
  unsetenv("SDL_DISKAUDIOFILE");
}

// How the run-mode window is made depends on what manages the desktop: a
// window manager that announces full-screen support is asked for it; with
// none, or one that left only a stale announcement behind, the window is a
// borderless top-most one, which needs no answer from anyone.
TEST_F(DesktopBackendTest, RunWindowAsksForFullScreenOnlyFromAWindowManagerThatTakesIt) {
  enum class Manager { None, Announced, Gone };
  struct Case {
    Manager manager;
    bool asksForFullScreen;
  };
  for (const Case c : {Case{Manager::None, false}, Case{Manager::Announced, true}, Case{Manager::Gone, false}}) {
    SCOPED_TRACE(static_cast<int>(c.manager));
    m_backend.reset();
    m_server.reset();
    StartServer("1280x1024x24");
    if (IsSkipped()) return;
    OtherXClient wm(m_server->Display());
    ASSERT_TRUE(wm.Connected());
    if (c.manager != Manager::None) wm.AnnounceWindowManager(/*thenLeave=*/c.manager == Manager::Gone);
    wm.WatchRequests();
    ASSERT_NO_FATAL_FAILURE(OpenBackend());
    ShowSaverWindow();
    WaitForWindow("1280x1024");
    const OtherXClient::WindowId window = WindowNamed(kTitle);
    ASSERT_NE(window, 0u);
    EXPECT_EQ(wm.SawFullScreenRequest(window), c.asksForFullScreen);
    EXPECT_TRUE(Holds(wm.WindowState(window), "_NET_WM_STATE_ABOVE"));
  }
}

TEST_F(DesktopBackendTest, PointerIsHiddenOverTheSceneAndShownWhenADialogIsOverIt) {
  Open("1280x1024x24");
  if (IsSkipped() || HasFatalFailure()) return;
  OtherXClient other(m_server->Display());
  ASSERT_TRUE(other.Connected());
  if (!other.HasXFixes()) GTEST_SKIP() << "the server has no XFixes";
  Run("xdotool mousemove 640 512");
  ASSERT_TRUE(other.PointerShows()) << "the server's own pointer should show before the saver runs";

  ShowSaverWindow();
  WaitForWindow("1280x1024");
  EXPECT_TRUE(PumpUntil([&] { return !other.PointerShows(); })) << "pointer still shows over the scene";

  const TopLevelWindowInfo prompt = Window(0x30, "Password please", RECT{500, 400, 780, 520});
  const TopLevelWindowInfo saver = SaverWindow();
  backend().TopLevelWindowsChanged({prompt, saver});  // the prompt first: it is on top
  EXPECT_TRUE(PumpUntil([&] { return other.PointerShows(); })) << "pointer hidden with a dialog over the scene";

  backend().TopLevelWindowsChanged({saver});
  EXPECT_TRUE(PumpUntil([&] { return !other.PointerShows(); })) << "pointer shows again after the dialog went";

  // A program that hides the pointer itself keeps it hidden under a dialog.
  backend().SetCursorVisible(false);
  backend().TopLevelWindowsChanged({prompt, saver});
  for (int i = 0; i < 5; ++i) PumpUntil([] { return true; });
  EXPECT_FALSE(other.PointerShows());
}

TEST_F(DesktopBackendTest, GrabInputTakesKeyboardAndPointerFromOtherClientsUntilReleased) {
  Open("1280x1024x24");
  if (IsSkipped() || HasFatalFailure()) return;
  OtherXClient other(m_server->Display());
  ASSERT_TRUE(other.Connected());
  ShowSaverWindow();
  WaitForWindow("1280x1024");
  // SDL grabs for a window that has the keyboard focus.
  ASSERT_TRUE(PumpUntil([&] { return Find(InputEvent::Kind::AppActivated) != nullptr; }));
  ASSERT_TRUE(other.CanGrabKeyboard()) << "nothing should hold the keyboard before the grab";
  ASSERT_TRUE(other.CanGrabPointer()) << "nothing should hold the pointer before the grab";

  backend().GrabInput(true);
  EXPECT_FALSE(other.CanGrabKeyboard());
  EXPECT_FALSE(other.CanGrabPointer());

  backend().GrabInput(false);
  EXPECT_TRUE(other.CanGrabKeyboard());
  EXPECT_TRUE(other.CanGrabPointer());

  // The grab ends with the backend too, whatever the program forgot.
  backend().GrabInput(true);
  ASSERT_FALSE(other.CanGrabKeyboard());
  m_backend.reset();
  EXPECT_TRUE(other.CanGrabKeyboard());
  EXPECT_TRUE(other.CanGrabPointer());
}

// A saver started on idle by a desktop tool must let the display blank and
// power down later as the user set it: the running notice holds nothing off.
// While the input is held (a protected saver), nothing another client does
// takes it away for good: the window is put back mapped, on top, at the
// display's size, with the focus and both grabs, keys typed reach it and not
// the other client, and the program hears of it as of another application
// coming, so that a protected saver asks for its password.
TEST_F(DesktopBackendTest, HeldInputIsTakenBackFromEveryOtherClient) {
  struct Case {
    const char* what;
    // `x` runs a command against the test's display.
    std::function<void(const std::function<void(std::string)>& x, OtherXClient&, OtherXClient::WindowId)> intrude;
  };
  const Case cases[] = {
      {"focus to a window of its own below the saver",
       [](const auto&, OtherXClient& o, OtherXClient::WindowId) { o.Focus(o.MapWindow(/*below=*/true)); }},
      {"focus to the root", [](const auto&, OtherXClient& o, OtherXClient::WindowId) { o.Focus(0); }},
      {"unmapping the saver",
       [](const auto& x, OtherXClient&, OtherXClient::WindowId w) {
         x("xdotool windowunmap --sync " + std::to_string(w));
       }},
      {"lowering the saver",
       [](const auto&, OtherXClient& o, OtherXClient::WindowId w) {
         o.MapWindow(/*below=*/true);
         o.Lower(w);
       }},
      {"resizing the saver",
       [](const auto& x, OtherXClient&, OtherXClient::WindowId w) {
         x("xdotool windowsize " + std::to_string(w) + " 400 300");
       }},
      {"a window mapped on top",
       [](const auto&, OtherXClient& o, OtherXClient::WindowId) { o.MapWindow(/*below=*/false); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    m_backend.reset();
    m_server.reset();
    m_events.clear();
    Open("1280x1024x24");
    if (IsSkipped() || HasFatalFailure()) return;
    OtherXClient other(m_server->Display());
    ASSERT_TRUE(other.Connected());
    ShowSaverWindow();
    WaitForWindow("1280x1024");
    ASSERT_TRUE(PumpUntil([&] { return Find(InputEvent::Kind::AppActivated) != nullptr; }));
    const OtherXClient::WindowId window = WindowNamed(kTitle);
    ASSERT_NE(window, 0u);
    backend().GrabInput(true);
    ASSERT_TRUE(PumpUntil([&] { return !other.CanGrabKeyboard() && !other.CanGrabPointer(); }));
    m_events.clear();

    c.intrude([this](const std::string& command) { Run(command); }, other, window);
    EXPECT_TRUE(PumpUntil([&] {
      return ViewableGeometry() == "1280x1024" && other.TopWindow() == window && other.FocusedWindow() == window &&
             !other.CanGrabKeyboard() && !other.CanGrabPointer();
    })) << "geometry " << ViewableGeometry() << ", on top " << (other.TopWindow() == window) << ", focused "
        << (other.FocusedWindow() == window);
    EXPECT_NE(Find(InputEvent::Kind::AppDeactivated), nullptr) << "the program was not told";

    other.KeysReceived();
    Run("xdotool key q");
    EXPECT_TRUE(PumpUntil([&] {
      return Find(InputEvent::Kind::KeyUp, [](const InputEvent& e) { return e.vk == 'Q'; }) != nullptr;
    })) << "the key did not reach the saver";
    EXPECT_EQ(other.KeysReceived(), 0) << "the other client got the key";
  }
}

// A grab that another client holds cannot be broken; it is asked for again
// until that client lets go.
TEST_F(DesktopBackendTest, HeldInputIsAskedForUntilTheOtherClientLetsGo) {
  Open("1280x1024x24");
  if (IsSkipped() || HasFatalFailure()) return;
  OtherXClient other(m_server->Display());
  ASSERT_TRUE(other.Connected());
  ShowSaverWindow();
  WaitForWindow("1280x1024");
  ASSERT_TRUE(PumpUntil([&] { return Find(InputEvent::Kind::AppActivated) != nullptr; }));
  ASSERT_TRUE(other.HoldKeyboard());
  backend().GrabInput(true);
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(300);
  PumpUntil([&] { return std::chrono::steady_clock::now() > until; });
  other.ReleaseKeyboard();
  EXPECT_TRUE(PumpUntil([&] { return !other.CanGrabKeyboard(); })) << "the keyboard was not taken once free";
}

TEST_F(DesktopBackendTest, ScreenSaverRunningLeavesTheServersBlankingAlone) {
  Open("1280x1024x24");
  if (IsSkipped() || HasFatalFailure()) return;
  OtherXClient other(m_server->Display());
  ASSERT_TRUE(other.Connected());
  if (!other.HasScreenSaverExtension()) GTEST_SKIP() << "the server has no MIT-SCREEN-SAVER";
  ShowSaverWindow();
  WaitForWindow("1280x1024");
  backend().SetScreenSaverRunning(true);
  other.SetServerBlankingTimeout(1);
  EXPECT_TRUE(SDL_IsScreenSaverEnabled());
  EXPECT_TRUE(PumpUntil([&] { return other.ServerBlanked(); }))
      << "the server never blanked while the saver's notice was on";
  backend().SetScreenSaverRunning(false);
  EXPECT_TRUE(SDL_IsScreenSaverEnabled());
}

}  // namespace
