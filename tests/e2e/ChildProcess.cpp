/*
 * Starts a program with posix_spawn and follows it through waitpid. Running() reaps the process
 * without blocking, and WaitForExit and the destructor both go through it; the status it stores in
 * m_status marks the process as gone. After that the pid is neither waited for nor signalled
 * again, since the system may give it to another process.
 */
#include "tests/e2e/ChildProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <fstream>
#include <sstream>
#include <thread>

std::unique_ptr<ChildProcess> ChildProcess::Spawn(const std::vector<std::string>& argv,
                                                  const std::vector<std::string>& env, const std::string& stderrFile,
                                                  std::string& why) {
  // posix_spawn wants writable char pointers, so the strings are copied; the pointer lists point
  // into these copies and end in null.
  std::vector<std::string> args = argv, vars = env;
  std::vector<char*> cargs, cvars;
  for (auto& a : args) cargs.push_back(a.data());
  cargs.push_back(nullptr);
  for (auto& v : vars) cvars.push_back(v.data());
  cvars.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, stderrFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  pid_t pid = 0;
  // posix_spawn does not search PATH, so argv[0] has to be a path.
  const int rc = posix_spawn(&pid, cargs[0], &actions, nullptr, cargs.data(), cvars.data());
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) {
    why = "cannot start " + argv[0];
    return nullptr;
  }
  return std::unique_ptr<ChildProcess>(new ChildProcess(pid, stderrFile));
}

ChildProcess::~ChildProcess() {
  if (!Running()) return;
  kill(m_pid, SIGTERM);
  if (WaitForExit(std::chrono::seconds(3))) return;
  kill(m_pid, SIGKILL);
  waitpid(m_pid, nullptr, 0);
}

bool ChildProcess::Running() {
  if (m_status) return false;
  int status = 0;
  if (waitpid(m_pid, &status, WNOHANG) != m_pid) return true;
  // A death by SIGTERM, signal 15, reads as 143.
  m_status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return false;
}

std::optional<int> ChildProcess::WaitForExit(std::chrono::milliseconds deadline) {
  const auto until = std::chrono::steady_clock::now() + deadline;
  while (Running()) {
    // Tested after Running(), so even a deadline of zero looks at the process once.
    if (std::chrono::steady_clock::now() >= until) return std::nullopt;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return m_status;
}

std::string ChildProcess::Stderr() const {
  std::ifstream in(m_stderrFile);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}
