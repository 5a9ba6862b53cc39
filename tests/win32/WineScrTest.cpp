// zumbly.scr, cross-built for Windows, under Wine on an X server of the
// suite's own (Xvfb, 1280 x 1024) with a Wine prefix of its own in the build
// folder: made once (wineboot), served by one persistent wineserver, and used
// by every case in turn, since they share the display's keyboard focus.
#include <gtest/gtest.h>

#include <cctype>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/e2e/ChildProcess.h"
#include "tests/e2e/RgbImage.h"
#include "tests/support/XvfbServer.h"

extern char** environ;

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

constexpr int kScreenWidth = 1280, kScreenHeight = 1024;
// The 1024 x 768 scene centred as the saver centres it: offset (1280 - 1024) / 2 - 1.
constexpr Rect kScene{127, 127, 127 + 1024, 127 + 768};
// Where the preview host (PreviewHost.cpp) puts its 320 x 240 window.
constexpr Rect kPreviewHost{100, 100, 420, 340};
// Generous: a loaded machine starts Wine programs slowly.
constexpr auto kDeadline = 30s;

bool WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds deadline = kDeadline) {
  const auto until = std::chrono::steady_clock::now() + deadline;
  while (!done()) {
    if (std::chrono::steady_clock::now() >= until) return false;
    std::this_thread::sleep_for(100ms);
  }
  return true;
}

// The display, the prefix and the environment every Wine program of the suite runs with.
class WineSession : public ::testing::Environment {
 public:
  static WineSession* current;

  void SetUp() override {
    current = this;
    for (const char* file : {ZUMBLY_SCR, ZUMBLY_PREVIEW_HOST, ZUMBLY_WINE}) {
      if (!fs::exists(file)) {
        m_skip = std::string("not built or not installed: ") + file;
        return;
      }
    }
    for (const char* tool : {"xdotool", "import", "wineserver", "wineboot"}) {
      int status = -1;
      RunCommand(std::string("command -v ") + tool + " >/dev/null 2>&1", &status);
      if (status != 0) {
        m_skip = std::string(tool) + " is not installed";
        return;
      }
    }
    std::string why;
    m_server = XvfbServer::Start(std::to_string(kScreenWidth) + "x" + std::to_string(kScreenHeight) + "x24", why);
    if (!m_server) {
      m_skip = "no X server for the tests: " + why;
      return;
    }
    m_prefix = fs::path(ZUMBLY_WINE_PREFIX);
    fs::create_directories(m_prefix.parent_path());
    // A prefix left by an earlier run is brought up to date by wineboot; its settings are cleared per case.
    int status = -1;
    RunCommand(Env() + " wineboot -i >/dev/null 2>&1", &status);
    if (status != 0 || !fs::exists(m_prefix / "drive_c")) {
      m_skip = "wineboot could not make the prefix " + m_prefix.string();
      return;
    }
    RunCommand(Env() + " wineserver -p >/dev/null 2>&1");
  }

  void TearDown() override {
    if (m_server && !m_prefix.empty()) RunCommand(Env() + " wineserver -k >/dev/null 2>&1");
    m_server.reset();
  }

  const std::string& Skip() const { return m_skip; }
  const std::string& Display() const { return m_server->Display(); }

  // The variables of a Wine program of the suite, for a shell command.
  std::string Env() const {
    std::string env = "env";
    for (const std::string& v : Variables()) env += " " + ShellQuoted(v);
    return env;
  }
  std::vector<std::string> Variables() const {
    std::vector<std::string> vars;
    for (char** e = environ; *e; ++e)
      if (std::string(*e).starts_with("PATH=")) vars.push_back(*e);
    vars.push_back("HOME=" + m_prefix.parent_path().string());
    vars.push_back("WINEPREFIX=" + m_prefix.string());
    vars.push_back("WINEDEBUG=-all");
    // No offer to install Mono or Gecko, and no sound device to look for.
    vars.push_back("WINEDLLOVERRIDES=mscoree,mshtml=;winealsa.drv,winepulse.drv=d");
    vars.push_back("DISPLAY=" + (m_server ? m_server->Display() : std::string()));
    return vars;
  }

  // %APPDATA%\Zumbly\Quorp.ini of the prefix's one user.
  fs::path SettingsFile() const {
    std::error_code ec;
    for (const auto& user : fs::directory_iterator(m_prefix / "drive_c" / "users", ec)) {
      if (user.path().filename() == "Public" || !fs::is_directory(user.path() / "AppData")) continue;
      return user.path() / "AppData" / "Roaming" / "Zumbly" / "Quorp.ini";
    }
    return {};
  }

 private:
  std::unique_ptr<XvfbServer> m_server;
  fs::path m_prefix;
  std::string m_skip;
};

WineSession* WineSession::current = nullptr;

class WineScrTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_session = WineSession::current;
    if (!m_session || !m_session->Skip().empty()) GTEST_SKIP() << (m_session ? m_session->Skip() : "no session");
    std::error_code ec;
    fs::remove_all(m_session->SettingsFile().parent_path(), ec);
    char pattern[] = "/tmp/zumbly-wine-XXXXXX";
    if (const char* dir = ::mkdtemp(pattern)) m_logs = dir;
  }
  void TearDown() override {
    // A case that failed half-way leaves no window behind for the next one.
    m_processes.clear();
    std::error_code ec;
    if (!m_logs.empty()) fs::remove_all(m_logs, ec);
  }

  // A Windows program of the build under Wine.
  ChildProcess& Start(const std::vector<std::string>& args) {
    std::vector<std::string> argv{ZUMBLY_WINE};
    argv.insert(argv.end(), args.begin(), args.end());
    std::string why;
    auto process = ChildProcess::Spawn(argv, m_session->Variables(),
                                       m_logs + "/stderr." + std::to_string(m_processes.size()), why);
    if (!process) throw std::runtime_error("cannot start wine: " + why);
    m_processes.push_back(std::move(process));
    return *m_processes.back();
  }
  ChildProcess& StartSaver(const std::string& option) { return Start({ZUMBLY_SCR, option}); }

  std::string X(const std::string& command, int* status = nullptr) const {
    return RunCommand("DISPLAY=" + m_session->Display() + " " + command + " 2>/dev/null", status);
  }
  std::optional<RgbImage> Screenshot() const { return ParsePpm(X("import -window root -depth 8 ppm:-")); }
  bool WindowTitled(const std::string& title) const {
    return !X("xdotool search --onlyvisible --name " + ShellQuoted("^" + title + "$")).empty();
  }
  void Key(const std::string& key) const { X("xdotool key " + key); }

  // Polls the screen until `shown` holds while `process` runs.
  std::optional<RgbImage> WaitForScreen(ChildProcess& process, const std::function<bool(const RgbImage&)>& shown) {
    std::optional<RgbImage> shot;
    WaitUntil([&] {
      if (!process.Running()) return true;
      shot = Screenshot();
      return shot && shown(*shot);
    });
    if (!shot || !shown(*shot)) return std::nullopt;
    return shot;
  }

  std::optional<std::string> ReadSettings() const {
    std::ifstream in(m_session->SettingsFile(), std::ios::binary);
    if (!in) return std::nullopt;
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  void WriteSettings(const std::string& text) const {
    fs::create_directories(m_session->SettingsFile().parent_path());
    std::ofstream(m_session->SettingsFile(), std::ios::binary) << text;
  }

  WineSession* m_session = nullptr;
  std::string m_logs;
  std::vector<std::unique_ptr<ChildProcess>> m_processes;
};

// The grey of the dialogs' face, as the palette shows it.
constexpr std::uint32_t kDialogGrey = 0xC0C0C0;

TEST_F(WineScrTest, FullScreenShowsTheSceneCentredOnBlackAndEndsOnAKey) {
  ChildProcess& saver = StartSaver("/s");
  const auto shot = WaitForScreen(saver, [](const RgbImage& s) { return SceneShownIn(s, kScene); });
  ASSERT_TRUE(shot) << "no scene; stderr: " << saver.Stderr();
  const Rect whole{0, 0, kScreenWidth, kScreenHeight};
  EXPECT_EQ(CountNonBlack(*shot, whole) - CountNonBlack(*shot, kScene), 0) << "something outside the scene is lit";
  // The night sky fills the scene to its edges: its corners' rows are lit, the rows beside them are not.
  EXPECT_GT(CountNonBlack(*shot, Rect{kScene.left, kScene.top, kScene.right, kScene.top + 16}), 0);
  EXPECT_GT(CountNonBlack(*shot, Rect{kScene.left, kScene.bottom - 16, kScene.right, kScene.bottom}), 0);

  Key("a");
  EXPECT_EQ(saver.WaitForExit(kDeadline), std::optional<int>(0)) << saver.Stderr();
}

TEST_F(WineScrTest, AMouseMoveOfOnePixelEndsTheSaver) {
  ChildProcess& saver = StartSaver("/s");
  ASSERT_TRUE(WaitForScreen(saver, [](const RgbImage& s) { return SceneShownIn(s, kScene); })) << saver.Stderr();
  // Left alone, it keeps running: what ends it below is the move.
  std::this_thread::sleep_for(1500ms);
  ASSERT_TRUE(saver.Running());
  X("xdotool mousemove_relative -- 1 0");
  EXPECT_EQ(saver.WaitForExit(kDeadline), std::optional<int>(0)) << saver.Stderr();
}

TEST_F(WineScrTest, WithProtectionAKeyOpensThePasswordPromptOverTheRunningScene) {
  // Protection with no password: the prompt comes, and an empty entry is accepted.
  WriteSettings("[Animate]\r\nProtect=1\r\n");
  ChildProcess& saver = StartSaver("/s");
  ASSERT_TRUE(WaitForScreen(saver, [](const RgbImage& s) { return SceneShownIn(s, kScene); })) << saver.Stderr();
  int greyBefore = 0;
  BoundsOfColour(*Screenshot(), kScene, kDialogGrey, &greyBefore);

  Key("a");
  int grey = 0;
  Rect prompt{};
  const auto shot = WaitForScreen(saver, [&](const RgbImage& s) {
    prompt = BoundsOfColour(s, kScene, kDialogGrey, &grey);
    return grey > 5000;
  });
  ASSERT_TRUE(shot) << "no prompt; stderr: " << saver.Stderr();
  EXPECT_LT(greyBefore, 100);
  // The prompt sits inside the scene, and the scene goes on around it.
  EXPECT_GT(prompt.left, kScene.left);
  EXPECT_LT(prompt.right, kScene.right);
  EXPECT_TRUE(SceneShownIn(*shot, Rect{kScene.left, kScene.top, prompt.left, kScene.bottom}));
  EXPECT_TRUE(saver.Running());

  Key("Return");
  EXPECT_EQ(saver.WaitForExit(kDeadline), std::optional<int>(0)) << saver.Stderr();
}

TEST_F(WineScrTest, ConfigureWritesTheSixKeysInOrderOnEnterAndNothingOnEscape) {
  {
    ChildProcess& dialog = StartSaver("/c");
    ASSERT_TRUE(WaitUntil([&] { return WindowTitled("Configure Screen Saver") || !dialog.Running(); }))
        << dialog.Stderr();
    ASSERT_TRUE(dialog.Running()) << dialog.Stderr();
    // Its face is drawn: a large area of the dialogs' grey.
    ASSERT_TRUE(WaitUntil([&] {
      int grey = 0;
      const auto shot = Screenshot();
      if (shot) BoundsOfColour(*shot, Rect{0, 0, kScreenWidth, kScreenHeight}, kDialogGrey, &grey);
      return grey > 20000;
    }));
    Key("Escape");
    EXPECT_EQ(dialog.WaitForExit(kDeadline), std::optional<int>(0)) << dialog.Stderr();
    EXPECT_FALSE(ReadSettings()) << "Escape wrote " << ReadSettings().value_or("");
  }
  ChildProcess& dialog = Start({ZUMBLY_SCR});
  ASSERT_TRUE(WaitUntil([&] { return WindowTitled("Configure Screen Saver") || !dialog.Running(); }))
      << "no argument opens the dialog too; " << dialog.Stderr();
  Key("Return");
  EXPECT_EQ(dialog.WaitForExit(kDeadline), std::optional<int>(0)) << dialog.Stderr();
  EXPECT_EQ(ReadSettings(), std::optional<std::string>("[Animate]\r\nType=1010\r\nNumStars=70\r\nSound=1\r\n"
                                                       "NumBalls=1014\r\nADelay=1\r\nProtect=0\r\n"));
}

TEST_F(WineScrTest, ASecondConfigurationEndsAtOnceWhileTheFirstIsOpen) {
  ChildProcess& first = StartSaver("/c");
  ASSERT_TRUE(WaitUntil([&] { return WindowTitled("Configure Screen Saver") || !first.Running(); })) << first.Stderr();
  ChildProcess& second = StartSaver("/c");
  EXPECT_EQ(second.WaitForExit(kDeadline), std::optional<int>(0)) << second.Stderr();
  EXPECT_TRUE(first.Running());
  EXPECT_EQ(X("xdotool search --onlyvisible --name '^Configure Screen Saver$' | wc -l"), "1\n");
  Key("Escape");
  EXPECT_EQ(first.WaitForExit(kDeadline), std::optional<int>(0)) << first.Stderr();
}

TEST_F(WineScrTest, ChangePasswordModeOpensItsDialog) {
  ChildProcess& dialog = StartSaver("/a");
  EXPECT_TRUE(WaitUntil([&] { return WindowTitled("Change Password") || !dialog.Running(); })) << dialog.Stderr();
  EXPECT_TRUE(dialog.Running()) << dialog.Stderr();
  Key("Escape");
  EXPECT_EQ(dialog.WaitForExit(kDeadline), std::optional<int>(0)) << dialog.Stderr();
  EXPECT_FALSE(ReadSettings());
}

TEST_F(WineScrTest, PreviewDrawsInsideTheHostOnlyAndEndsWithIt) {
  ChildProcess& host = Start({ZUMBLY_PREVIEW_HOST, std::string("Z:") + ZUMBLY_SCR, "6"});
  const auto shot = WaitForScreen(host, [](const RgbImage& s) { return SceneShownIn(s, kPreviewHost); });
  ASSERT_TRUE(shot) << "no scene in the host; stderr: " << host.Stderr();
  const Rect whole{0, 0, kScreenWidth, kScreenHeight};
  EXPECT_EQ(CountNonBlack(*shot, whole) - CountNonBlack(*shot, kPreviewHost), 0) << "drawn outside the host";
  // The scene covers the host's whole client area: none of its own grey shows.
  int hostGrey = 0;
  BoundsOfColour(*shot, kPreviewHost, 0x808080, &hostGrey);
  EXPECT_LT(hostGrey, kPreviewHost.Area() / 20);
  // The preview takes no input: neither a move over it, a click on it nor a key ends it.
  X("xdotool mousemove 200 200 sleep 0.2 mousemove 260 230 click 1 key a");


  // The host destroys its window after 6 s and reports how soon the saver ended.
  ASSERT_EQ(host.WaitForExit(kDeadline), std::optional<int>(0)) << host.Stderr();
  std::smatch m;
  const std::string report = host.Stderr();
  EXPECT_NE(report.find("running at destroy"), std::string::npos) << report;
  ASSERT_TRUE(std::regex_search(report, m, std::regex("ended (\\d+) after (\\d+) ms"))) << report;
  EXPECT_EQ(m[1].str(), "0");
  EXPECT_LT(std::stoi(m[2].str()), 1500) << "the saver outlived its host by " << m[2].str() << " ms";
}

// What Windows asks of a .scr, read from the file with the cross toolchain's own tools.
TEST(ScrFile, ImportsOnlyWindowsOwnDllsAndCarriesItsResources) {
  if (!fs::exists(ZUMBLY_SCR)) GTEST_SKIP() << "not built: " << ZUMBLY_SCR;
  int status = -1;
  const std::string imports =
      RunCommand("x86_64-w64-mingw32-objdump -p " + ShellQuoted(ZUMBLY_SCR) + " 2>/dev/null", &status);
  if (status != 0) GTEST_SKIP() << "x86_64-w64-mingw32-objdump is not installed";
  EXPECT_NE(imports.find("(Windows GUI)"), std::string::npos) << "not a GUI program";
  EXPECT_NE(imports.find("x86-64"), std::string::npos);
  const std::regex dll("DLL Name: (\\S+)");
  int count = 0;
  for (auto it = std::sregex_iterator(imports.begin(), imports.end(), dll); it != std::sregex_iterator(); ++it) {
    std::string name = (*it)[1].str();
    for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    ++count;
    EXPECT_TRUE(name == "KERNEL32.DLL" || name == "USER32.DLL" || name == "GDI32.DLL" || name == "WINMM.DLL" ||
                name == "SHELL32.DLL" || name == "OLE32.DLL" || name == "MSVCRT.DLL")
        << name << " is no DLL of Windows' own";
  }
  EXPECT_GT(count, 0);

  const std::string rc = RunCommand("x86_64-w64-mingw32-windres -i " + ShellQuoted(ZUMBLY_SCR) + " -O rc 2>/dev/null");
  EXPECT_NE(rc.find("2 14 /* RT_GROUP_ICON */"), std::string::npos) << "no icon 2";
  EXPECT_NE(rc.find("1, \"Zumbly\""), std::string::npos) << "no string 1, the name in the Settings list";
  EXPECT_NE(rc.find("1 VERSIONINFO"), std::string::npos);
  EXPECT_NE(rc.find("VALUE \"FileDescription\", \"Zumbly Screen Saver\""), std::string::npos);
  EXPECT_NE(rc.find("1 24 /* RT_MANIFEST */"), std::string::npos);
  EXPECT_NE(rc.find("PerMonitorV2"), std::string::npos) << "the manifest does not declare per-monitor DPI awareness";
}

// The unit tests of the Windows forms of the system services, built for Windows.
TEST_F(WineScrTest, WindowsServicesUnitTests) {
  if (!fs::exists(ZUMBLY_WINDOWS_TESTS)) GTEST_SKIP() << "not built: " << ZUMBLY_WINDOWS_TESTS;
  int status = -1;
  const std::string output =
      RunCommand(m_session->Env() + " " + ShellQuoted(ZUMBLY_WINE) + " " + ShellQuoted(ZUMBLY_WINDOWS_TESTS) + " 2>&1",
                 &status);
  EXPECT_EQ(status, 0) << output;
  EXPECT_NE(output.find("[  PASSED  ]"), std::string::npos) << output;
}

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::AddGlobalTestEnvironment(new WineSession);
  return RUN_ALL_TESTS();
}
