// One run of a program under test: spawned with exactly the environment
// given, its standard error kept in a file, waited for with a deadline and
// stopped when the test is done with it.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class ChildProcess {
 public:
  // Null, with the reason in `why`, when the program cannot be started.
  static std::unique_ptr<ChildProcess> Spawn(const std::vector<std::string>& argv, const std::vector<std::string>& env,
                                             const std::string& stderrFile, std::string& why);
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;
  // Still running: SIGTERM, then SIGKILL if it does not go.
  ~ChildProcess();

  pid_t Pid() const { return m_pid; }
  // Reaps the process when it has ended.
  bool Running();
  // The exit status once it has ended within `deadline`; a death by signal is 128 + the signal.
  std::optional<int> WaitForExit(std::chrono::milliseconds deadline);
  std::string Stderr() const;

 private:
  ChildProcess(pid_t pid, std::string stderrFile) : m_pid(pid), m_stderrFile(std::move(stderrFile)) {}
  pid_t m_pid;
  std::string m_stderrFile;
  std::optional<int> m_status;
};
