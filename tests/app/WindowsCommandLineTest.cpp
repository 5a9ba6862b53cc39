#include "app/WindowsCommandLine.h"

#include <gtest/gtest.h>

#include "app/CommandLine.h"

namespace {

struct WindowsCase {
  const char* commandLine;
  WindowsCommand command;
};

class WindowsCommandLineTable : public ::testing::TestWithParam<WindowsCase> {};

TEST_P(WindowsCommandLineTable, ReadsWindowsFormsOnTopOfTheTable) {
  EXPECT_EQ(ReadWindowsCommandLine(GetParam().commandLine), GetParam().command) << '"' << GetParam().commandLine << '"';
}

constexpr WindowsCommand Full{WindowsMode::FullScreen, 0};
constexpr WindowsCommand None{WindowsMode::None, 0};
constexpr WindowsCommand Configure(std::uintptr_t owner = 0) { return {WindowsMode::Configure, owner}; }
constexpr WindowsCommand Preview(std::uintptr_t host) { return {WindowsMode::Preview, host}; }
constexpr WindowsCommand Password(std::uintptr_t owner) { return {WindowsMode::ChangePassword, owner}; }

INSTANTIATE_TEST_SUITE_P(
    Forms, WindowsCommandLineTable,
    ::testing::Values(
        // What Windows itself writes.
        WindowsCase{"/s", Full}, WindowsCase{"/S", Full}, WindowsCase{"/p 1234", Preview(1234)},
        WindowsCase{"/p:1234", Preview(1234)}, WindowsCase{"/P 65538", Preview(65538)},
        WindowsCase{"/c:4242", Configure(4242)}, WindowsCase{"/c 4242", Configure(4242)},
        WindowsCase{"", Configure()}, WindowsCase{"  ", Configure()}, WindowsCase{"/a 777", Password(777)},
        WindowsCase{"/a:777", Password(777)}, WindowsCase{"-a", Password(0)},
        // The table's modes stay as they are.
        WindowsCase{"/c", Configure()}, WindowsCase{"-s", Full}, WindowsCase{"xS", Full},
        WindowsCase{"/p", Full},          // no window: full-screen, as the table says
        WindowsCase{"/p abc", Full},      // no number: the same
        WindowsCase{"/p 12x", Full},      // not a number after all
        WindowsCase{"xP 1234", Full},     // the table's run mode; only a switch names a preview host
        WindowsCase{"/p 99999999999999999999999", Full},  // too large for a handle
        WindowsCase{"/c:junk", Configure()},
        // Neither the table nor Windows: nothing.
        WindowsCase{"/C", None}, WindowsCase{" /s", None}, WindowsCase{"s", None}, WindowsCase{"/x 12", None},
        WindowsCase{"xa", None}));

TEST(WindowsCommandLine, KeepsTheTableForEveryFormItGivesAModeTo) {
  // The Windows reading only refines a mode the table gives; it never takes one away or changes its kind.
  for (const char* text : {"/c", "/c:12", "/s", "/S", "-p", "/p 5", "xS", "/P:9"}) {
    const WindowsCommand command = ReadWindowsCommandLine(text);
    switch (ModeFromCommandLine(text)) {
      case SaverMode::Configure: EXPECT_EQ(command.mode, WindowsMode::Configure) << text; break;
      case SaverMode::Run:
        EXPECT_TRUE(command.mode == WindowsMode::FullScreen || command.mode == WindowsMode::Preview) << text;
        break;
      case SaverMode::None: ADD_FAILURE() << text << " has a mode in the table"; break;
    }
  }
}

}  // namespace
