// The fixture of the end-to-end tests: the real zumbly program on an X
// server of the test's own (Xvfb, 1280 x 1024), with a private settings
// folder, title folder and home, driven with xdotool and looked at through
// screenshots of the root window.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tests/e2e/ChildProcess.h"
#include "tests/e2e/RgbImage.h"
#include "tests/support/XvfbServer.h"

// Deadlines for events that do come: generous, so that a loaded machine or a
// sanitized build never fails a test by being slow.
inline constexpr std::chrono::seconds kEventDeadline{15};

// A temporary folder with the places the program keeps its state in, and the
// environment that points it there.
class ProgramSandbox {
 public:
  ProgramSandbox();
  ~ProgramSandbox();
  ProgramSandbox(const ProgramSandbox&) = delete;
  ProgramSandbox& operator=(const ProgramSandbox&) = delete;

  const std::string& Folder() const { return m_folder; }
  std::string SettingsFile() const { return m_folder + "/config/zumbly/Quorp.ini"; }
  void WriteSettings(const std::string& text) const;
  // The settings file's text; null when there is none.
  std::optional<std::string> ReadSettings() const;
  // PATH and the sanitizers' options from this process, then the sandbox's
  // HOME, XDG_CONFIG_HOME and XDG_RUNTIME_DIR, then `extra` ("NAME=value",
  // replacing what is there; "NAME" alone removes it).
  std::vector<std::string> Environment(const std::vector<std::string>& extra) const;
  // Starts the zumbly program of this build with one switch.
  std::unique_ptr<ChildProcess> Start(const std::string& option, const std::vector<std::string>& extraEnv);
  // The same with any number of arguments.
  std::unique_ptr<ChildProcess> Start(const std::vector<std::string>& args, const std::vector<std::string>& extraEnv);

 private:
  std::string m_folder;
  int m_runs = 0;
};

class DesktopTest : public ::testing::Test {
 public:
  static constexpr int kScreenWidth = 1280, kScreenHeight = 1024;
  // The 1024 x 768 scene centred as the saver centres it: offset (1280 - 1024) / 2 - 1.
  static constexpr Rect kScene{127, 127, 127 + 1024, 127 + 768};

 protected:

  void SetUp() override;

  // zumbly on this test's display; SDL's dummy audio driver unless `extraEnv` names another.
  std::unique_ptr<ChildProcess> StartZumbly(const std::string& option, std::vector<std::string> extraEnv = {});
  std::unique_ptr<ChildProcess> StartZumbly(const std::vector<std::string>& args, std::vector<std::string> extraEnv);
  // Runs a shell command against this test's display.
  std::string X(const std::string& command, int* status = nullptr) const;
  std::optional<RgbImage> Screenshot() const;
  // Visible windows whose title is exactly `title`.
  std::vector<std::string> WindowsTitled(const std::string& title) const;
  // Polls `done` until it holds or `deadline` passes.
  static bool WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds deadline = kEventDeadline);
  // Waits for a screenshot in which `ok` holds; null when none does while `process` runs.
  std::optional<RgbImage> WaitForShot(ChildProcess& process, const std::function<bool(const RgbImage&)>& ok);
  // Waits for the scene to be on the screen while `process` runs.
  std::optional<RgbImage> WaitForScene(ChildProcess& process);

  ProgramSandbox m_sandbox;
  std::unique_ptr<XvfbServer> m_server;
};
