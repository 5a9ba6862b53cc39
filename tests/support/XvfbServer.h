// A private X server for one test: Xvfb on a display number this process
// does not reuse, ready when it reports that it accepts clients.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class XvfbServer {
 public:
  // Starts `Xvfb -screen 0 <geometry>` with any further options (`-extension MIT-SHM` leaves
  // that extension out, say); null with the reason in `why` when it cannot.
  static std::unique_ptr<XvfbServer> Start(const std::string& geometry, std::string& why,
                                           const std::vector<std::string>& options = {});
  XvfbServer(const XvfbServer&) = delete;
  XvfbServer& operator=(const XvfbServer&) = delete;
  ~XvfbServer();

  // ":N", as DISPLAY takes it.
  const std::string& Display() const { return m_display; }
  // The root window as RGB triples, row by row (empty when it cannot be read).
  std::vector<std::uint8_t> RootRgb() const;

 private:
  XvfbServer(pid_t pid, std::string display) : m_pid(pid), m_display(std::move(display)) {}
  pid_t m_pid;
  std::string m_display;
};

// Runs a shell command; its standard output, and its exit status in `status`.
std::string RunCommand(const std::string& command, int* status = nullptr);
// `text` as one word of such a command, whatever it holds.
std::string ShellQuoted(const std::string& text);
