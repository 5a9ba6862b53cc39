/*
 * Gives a test a private folder and an X server, starts the program in them and looks at the
 * result from outside. ProgramSandbox makes the folder and the environment and starts the process;
 * DesktopTest adds the display and runs shell tools against it for screenshots and window
 * searches. SetUp must have got a server before the display is used, and it skips the test if it
 * cannot. Waiting is polling with a deadline, and the waits for a screenshot end early when the
 * process does.
 */
#include "tests/e2e/DesktopTest.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

extern char** environ;

namespace fs = std::filesystem;

namespace {

bool OnPath(const std::string& program) {
  int status = -1;
  RunCommand("command -v " + program + " >/dev/null 2>&1", &status);
  return status == 0;
}

// An entry without '=' is its own name: find gives npos and substr keeps everything.
std::string Name(const std::string& entry) { return entry.substr(0, entry.find('=')); }

void SetVariable(std::vector<std::string>& env, const std::string& entry) {
  const std::string name = Name(entry);
  std::erase_if(env, [&](const std::string& e) { return Name(e) == name; });
  if (entry.find('=') != std::string::npos) env.push_back(entry);
}

}  // namespace

ProgramSandbox::ProgramSandbox() {
  char pattern[] = "/tmp/zumbly-e2e-XXXXXX";
  if (const char* dir = ::mkdtemp(pattern)) m_folder = dir;
  // The XDG rules want the runtime folder to be the user's alone, with mode 0700;
  // create_directories by itself would leave the mode to the umask.
  for (const char* sub : {"/config", "/runtime", "/home"}) {
    fs::create_directories(m_folder + sub);
    ::chmod((m_folder + sub).c_str(), 0700);
  }
}

ProgramSandbox::~ProgramSandbox() {
  // With an error code remove_all reports a failure instead of throwing it out of the destructor.
  std::error_code ignored;
  if (!m_folder.empty()) fs::remove_all(m_folder, ignored);
}

void ProgramSandbox::WriteSettings(const std::string& text) const {
  fs::create_directories(fs::path(SettingsFile()).parent_path());
  std::ofstream(SettingsFile(), std::ios::binary) << text;
}

std::optional<std::string> ProgramSandbox::ReadSettings() const {
  std::ifstream in(SettingsFile(), std::ios::binary);
  if (!in) return std::nullopt;
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::vector<std::string> ProgramSandbox::Environment(const std::vector<std::string>& extra) const {
  std::vector<std::string> env;
  // Picks out single variables instead of copying the whole environment, so that the DISPLAY or
  // desktop settings of the session running the tests do not reach the program.
  for (char** e = environ; *e; ++e) {
    const std::string entry = *e, name = Name(entry);
    if (name == "PATH" || name.starts_with("ASAN_") || name.starts_with("UBSAN_") || name.starts_with("LSAN_"))
      env.push_back(entry);
  }
  SetVariable(env, "HOME=" + m_folder + "/home");
  SetVariable(env, "XDG_CONFIG_HOME=" + m_folder + "/config");
  SetVariable(env, "XDG_RUNTIME_DIR=" + m_folder + "/runtime");
  for (const std::string& entry : extra) SetVariable(env, entry);
  return env;
}

std::unique_ptr<ChildProcess> ProgramSandbox::Start(const std::string& option,
                                                    const std::vector<std::string>& extraEnv) {
  return Start(std::vector<std::string>{option}, extraEnv);
}

std::unique_ptr<ChildProcess> ProgramSandbox::Start(const std::vector<std::string>& args,
                                                    const std::vector<std::string>& extraEnv) {
  std::string why;
  // A new number for each run keeps the error files apart when a test has two programs going at
  // once.
  const std::string errors = m_folder + "/stderr." + std::to_string(++m_runs);
  std::vector<std::string> argv{ZUMBLY_EXE};
  argv.insert(argv.end(), args.begin(), args.end());
  auto process = ChildProcess::Spawn(argv, Environment(extraEnv), errors, why);
  EXPECT_TRUE(process) << why;
  return process;
}

void DesktopTest::SetUp() {
  if (::access(ZUMBLY_EXE, X_OK) != 0) GTEST_SKIP() << "the zumbly program was not built: " << ZUMBLY_EXE;
  for (const char* tool : {"xdotool", "import", "xwininfo"})
    if (!OnPath(tool)) GTEST_SKIP() << tool << " is not installed";
  std::string why;
  m_server = XvfbServer::Start(std::to_string(kScreenWidth) + "x" + std::to_string(kScreenHeight) + "x24", why);
  if (!m_server) GTEST_SKIP() << "no X server for the test: " << why;
}

std::unique_ptr<ChildProcess> DesktopTest::StartZumbly(const std::string& option, std::vector<std::string> extraEnv) {
  return StartZumbly(std::vector<std::string>{option}, std::move(extraEnv));
}

std::unique_ptr<ChildProcess> DesktopTest::StartZumbly(const std::vector<std::string>& args,
                                                       std::vector<std::string> extraEnv) {
  // Goes in front of the caller's entries, because SetVariable lets a later entry replace an
  // earlier one of the same name.
  extraEnv.insert(extraEnv.begin(), {"DISPLAY=" + m_server->Display(), "SDL_AUDIODRIVER=dummy"});
  return m_sandbox.Start(args, extraEnv);
}

std::string DesktopTest::X(const std::string& command, int* status) const {
  return RunCommand("DISPLAY=" + m_server->Display() + " " + command + " 2>/dev/null", status);
}

std::optional<RgbImage> DesktopTest::Screenshot() const {
  return ParsePpm(X("import -window root -depth 8 ppm:-"));
}

std::vector<std::string> DesktopTest::WindowsTitled(const std::string& title) const {
  // xdotool takes the title as a regular expression: the anchors make it match in full, and
  // characters such as a dot in `title` keep their special meaning. The ids come one to a line.
  std::istringstream ids(X("xdotool search --onlyvisible --name " + ShellQuoted("^" + title + "$")));
  std::vector<std::string> found;
  for (std::string id; std::getline(ids, id);)
    if (!id.empty()) found.push_back(id);
  return found;
}

bool DesktopTest::WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds deadline) {
  const auto until = std::chrono::steady_clock::now() + deadline;
  // The condition is tried before the clock, so it runs at least once and a late success still
  // counts.
  while (!done()) {
    if (std::chrono::steady_clock::now() >= until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return true;
}

std::optional<RgbImage> DesktopTest::WaitForShot(ChildProcess& process,
                                                 const std::function<bool(const RgbImage&)>& ok) {
  std::optional<RgbImage> shot;
  WaitUntil([&] {
    if (!process.Running()) return true;
    shot = Screenshot();
    return shot && ok(*shot);
  });
  // The wait can also end by the deadline or with the process, leaving no shot or one that failed,
  // so the last one is tested again.
  if (!shot || !ok(*shot)) return std::nullopt;
  return shot;
}

std::optional<RgbImage> DesktopTest::WaitForScene(ChildProcess& process) {
  return WaitForShot(process, [](const RgbImage& shot) { return SceneShownIn(shot, kScene); });
}
