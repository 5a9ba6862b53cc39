#include "tests/support/XvfbServer.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <vector>

extern char** environ;

namespace {

bool OnPath(const std::string& program) {
  const char* path = std::getenv("PATH");
  std::istringstream dirs(path ? path : "/usr/bin:/bin");
  for (std::string dir; std::getline(dirs, dir, ':');)
    if (!dir.empty() && access((dir + "/" + program).c_str(), X_OK) == 0) return true;
  return false;
}

}  // namespace

namespace {

// Display numbers handed out by this process: spread by the process id and
// never reused, so that a server still shutting down for one test (it unlinks
// its socket on the way out) cannot take the socket of the next test's server.
int NextDisplayNumber() {
  static int next = 100 + static_cast<int>(getpid() % 400) * 8;
  const int n = next;
  next = next + 1 >= 3300 ? 100 : next + 1;
  return n;
}

// Starts one Xvfb on display n; its pid once it reported that it accepts clients, or -1.
pid_t StartOn(int n, const std::string& geometry, const std::vector<std::string>& options, std::string& why) {
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) {
    why = "cannot make a pipe";
    return -1;
  }
  // -displayfd: the server writes the display number once it accepts clients.
  // -noreset: a server resets when its last client leaves, and a client that
  // connects meanwhile (the program under test, while xdotool just left) is refused.
  const int childFd = 3;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[1], childFd);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  const std::string fdText = std::to_string(childFd);
  std::vector<std::string> args = {"Xvfb", ":" + std::to_string(n), "-displayfd", fdText, "-screen", "0",
                                   geometry, "-nolisten", "tcp", "-noreset"};
  args.insert(args.end(), options.begin(), options.end());
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  const int spawned = posix_spawnp(&pid, "Xvfb", &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(fds[1]);
  if (spawned != 0) {
    close(fds[0]);
    why = "cannot start Xvfb";
    return -1;
  }

  std::string number;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (number.find('\n') == std::string::npos) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    pollfd p{fds[0], POLLIN, 0};
    if (left.count() <= 0 || poll(&p, 1, static_cast<int>(left.count())) <= 0) break;
    char buffer[16];
    const ssize_t got = read(fds[0], buffer, sizeof buffer);
    if (got <= 0) break;
    number.append(buffer, static_cast<std::size_t>(got));
  }
  close(fds[0]);
  const bool ready = number.find('\n') != std::string::npos &&
                     access(("/tmp/.X11-unix/X" + std::to_string(n)).c_str(), F_OK) == 0;
  if (!ready) {
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
    why = "Xvfb did not report a display";
    return -1;
  }
  return pid;
}

}  // namespace

std::unique_ptr<XvfbServer> XvfbServer::Start(const std::string& geometry, std::string& why,
                                               const std::vector<std::string>& options) {
  if (!OnPath("Xvfb")) {
    why = "Xvfb is not installed";
    return nullptr;
  }
  // A number in use (another server, a stale lock) makes Xvfb give up: take the next.
  for (int attempt = 0; attempt < 8; ++attempt) {
    const int n = NextDisplayNumber();
    const pid_t pid = StartOn(n, geometry, options, why);
    if (pid > 0) return std::unique_ptr<XvfbServer>(new XvfbServer(pid, ":" + std::to_string(n)));
  }
  return nullptr;
}

XvfbServer::~XvfbServer() {
  kill(m_pid, SIGTERM);
  waitpid(m_pid, nullptr, 0);
}

std::vector<std::uint8_t> XvfbServer::RootRgb() const {
  const std::string raw = RunCommand("DISPLAY=" + m_display + " import -window root -depth 8 rgb:- 2>/dev/null");
  return std::vector<std::uint8_t>(raw.begin(), raw.end());
}

std::string RunCommand(const std::string& command, int* status) {
  std::string out;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) {
    if (status) *status = -1;
    return out;
  }
  char buffer[4096];
  std::size_t got;
  while ((got = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, got);
  const int rc = pclose(pipe);
  if (status) *status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
  return out;
}

std::string ShellQuoted(const std::string& text) {
  std::string q = "'";
  for (char c : text) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}
