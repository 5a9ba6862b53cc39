// The command line in XScreenSaver's way: where a module draws, the options
// for one run, what is left for the Windows-style switches, and the refusals.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>

#include <gtest/gtest.h>

#include "app/XScreenSaverOptions.h"
#include "tests/support/XvfbServer.h"

namespace {

using Overrides = std::map<std::string, int>;

// One command line that must be accepted, and what reading it should give. `window` has three
// meanings: nullopt when the program does not run as a module, 0 for --root with no window named,
// and otherwise the id of the window to draw in.
struct AcceptedCase {
  std::vector<std::string> args;
  const char* environmentWindow;  // XSCREENSAVER_WINDOW, null when unset
  std::optional<std::uint64_t> window;
  Overrides overrides;
  std::string windowsLine;
};

class Accepted : public ::testing::TestWithParam<AcceptedCase> {};

TEST_P(Accepted, GivesTheWindowTheOverridesAndTheRest) {
  const AcceptedCase& c = GetParam();
  std::string error;
  const auto options = ReadXScreenSaverOptions(c.args, c.environmentWindow, error);
  ASSERT_TRUE(options) << error;
  EXPECT_EQ(options->moduleWindow, c.window);
  // Copied into a sorted map, so that names and values are compared and not the order in which the
  // options are stored.
  EXPECT_EQ(Overrides(options->overrides.begin(), options->overrides.end()), c.overrides);
  EXPECT_EQ(options->windowsCommandLine, c.windowsLine);
}

// Together the rows fix the value maps: --glimmets 8, 16 and 32 become NumBalls 1014, 1015 and
// 1016, and --speed normal, fast and fastest become Type 1010, 1011 and 1013. An option that is
// not given leaves no entry. An explicit window id wins over the environment: 4194317 is chosen
// although XSCREENSAVER_WINDOW says 0x123. An empty variable counts as unset.
INSTANTIATE_TEST_SUITE_P(
    CommandLines, Accepted,
    ::testing::Values(
        // The Windows-style switches pass through untouched, whatever follows them.
        AcceptedCase{{"/s"}, nullptr, std::nullopt, {}, "/s"},
        AcceptedCase{{"/p", "1234"}, nullptr, std::nullopt, {}, "/p 1234"},
        AcceptedCase{{"-root"}, nullptr, 0, {}, ""},
        AcceptedCase{{"--root"}, nullptr, 0, {}, ""},
        // The daemon names its window in the environment; --root then means that window.
        AcceptedCase{{"--root"}, "0x40000C", 0x40000C, {}, ""},
        AcceptedCase{{"--root"}, "", 0, {}, ""},
        AcceptedCase{{"-window-id", "0x2a00007"}, nullptr, 0x2a00007, {}, ""},
        AcceptedCase{{"--window-id", "4194317"}, "0x123", 4194317, {}, ""},
        AcceptedCase{{"--window-id=0X1f"}, nullptr, 0x1f, {}, ""},
        // The settings program's preview: the description's --root, then the preview's window.
        AcceptedCase{{"--root", "--fill", "--window-id", "0x2e00003"}, "0x40000C", 0x2e00003, {{"FillScreen", 1}}, ""},
        AcceptedCase{{"--root", "--stars", "90", "--glimmets", "32", "--speed", "fastest", "--delay", "5",
                      "--no-sound", "--fill"},
                     nullptr,
                     0,
                     {{"NumStars", 90}, {"NumBalls", 1016}, {"Type", 1013}, {"ADelay", 5}, {"Sound", 0},
                      {"FillScreen", 1}},
                     ""},
        AcceptedCase{{"--stars=20", "--glimmets=16", "--speed=fast", "--sound", "/s"},
                     nullptr,
                     std::nullopt,
                     {{"NumStars", 20}, {"NumBalls", 1015}, {"Type", 1011}, {"Sound", 1}},
                     "/s"},
        AcceptedCase{{"--glimmets", "8", "--speed", "normal", "--delay", "100", "--no-fill", "-s"},
                     nullptr,
                     std::nullopt,
                     {{"NumBalls", 1014}, {"Type", 1010}, {"ADelay", 100}, {"FillScreen", 0}},
                     "-s"},
        // The last of two given values counts.
        AcceptedCase{{"--sound", "--no-sound", "/s"}, nullptr, std::nullopt, {{"Sound", 0}}, "/s"}));

// A command line that must be refused. `says` is only a part of the expected message, so the
// wording around it may change without breaking the row.
struct RefusedCase {
  std::vector<std::string> args;
  const char* environmentWindow;
  const char* says;
};

class Refused : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(Refused, SaysWhatIsWrong) {
  const RefusedCase& c = GetParam();
  std::string error;
  EXPECT_FALSE(ReadXScreenSaverOptions(c.args, c.environmentWindow, error));
  EXPECT_NE(error.find(c.says), std::string::npos) << error;
}

// The number rows sit just outside the limits: 19 and 91 against 20 to 90, 0 against 1 to 100.
// Left-over characters spoil the whole value, as in "7x", and "-5" after --delay is read as its
// value and not as another option. "12ab" fails because hex digits need the 0x prefix, and an id
// of 0 cannot be asked for, even though --root alone yields 0.
INSTANTIATE_TEST_SUITE_P(
    CommandLines, Refused,
    ::testing::Values(RefusedCase{{"--stars", "19", "/s"}, nullptr, "--stars takes a number from 20 to 90, not '19'"},
                      RefusedCase{{"--stars", "91", "/s"}, nullptr, "not '91'"},
                      RefusedCase{{"--stars", "7x", "/s"}, nullptr, "not '7x'"},
                      RefusedCase{{"--stars"}, nullptr, "--stars needs a value"},
                      RefusedCase{{"--glimmets", "12", "--root"}, nullptr, "--glimmets takes 8, 16 or 32"},
                      RefusedCase{{"--speed", "warp", "--root"}, nullptr, "normal, fast or fastest"},
                      RefusedCase{{"--delay", "0", "--root"}, nullptr, "from 1 to 100"},
                      RefusedCase{{"--delay", "-5", "--root"}, nullptr, "not '-5'"},
                      RefusedCase{{"--fill=1", "--root"}, nullptr, "--fill takes no value"},
                      RefusedCase{{"-window-id", "0x"}, nullptr, "a window id"},
                      RefusedCase{{"-window-id", "0"}, nullptr, "a window id"},
                      RefusedCase{{"-window-id", "12ab"}, nullptr, "a window id"},
                      RefusedCase{{"-window-id"}, nullptr, "needs a value"},
                      RefusedCase{{"--root"}, "window", "XSCREENSAVER_WINDOW is not a window id"},
                      // A module takes no Windows-style switch; a misspelt option is no switch.
                      RefusedCase{{"--root", "/s"}, nullptr, "unknown option '/s'"},
                      RefusedCase{{"--glimets", "32", "/s"}, nullptr, "unknown option '--glimets'"}));

// 0x1FFFFFFF, 29 bits, is the largest id accepted; 0x20000000 is one more and gives nullopt. The
// twenty nines do not fit in 64 bits, so an overflow has to be noticed and not wrapped into a
// plausible id.
TEST(WindowIds, DecimalOrHexWithinXResourceIds) {
  EXPECT_EQ(ParseWindowId("0x40000C"), 0x40000Cu);
  EXPECT_EQ(ParseWindowId("0x1FFFFFFF"), 0x1FFFFFFFu);
  EXPECT_EQ(ParseWindowId("4194316"), 4194316u);
  EXPECT_EQ(ParseWindowId("0x20000000"), std::nullopt);
  EXPECT_EQ(ParseWindowId("99999999999999999999"), std::nullopt);
  EXPECT_EQ(ParseWindowId("+12"), std::nullopt);
  EXPECT_EQ(ParseWindowId(""), std::nullopt);
}

#ifdef ZUMBLY_PROGRAM
struct Output {
  int status = -1;
  std::string out, err;
};

// Runs the program through a shell. RunCommand hands back standard output, so standard error takes
// the way through a temporary file. `args` is pasted in unquoted: the shell splits it at spaces,
// and characters special to the shell would take effect.
Output RunZumbly(const std::string& args) {
  char errName[] = "/tmp/zumbly-options-XXXXXX";
  // mkstemp writes the final name into errName, which is why that is an array and not a pointer to
  // a literal. Only the name is needed afterwards, as the shell opens the file itself.
  const int fd = ::mkstemp(errName);
  if (fd >= 0) ::close(fd);
  // No display: whatever gets past the options stops at the backend with status 1, never 2.
  const std::string cmd = "env -u DISPLAY -u WAYLAND_DISPLAY " + std::string(ZUMBLY_PROGRAM) + " " + args + " 2>" +
                          errName;
  Output o;
  o.out = RunCommand(cmd, &o.status);
  std::ifstream err(errName, std::ios::binary);
  o.err.assign(std::istreambuf_iterator<char>(err), {});
  err.close();
  std::remove(errName);
  return o;
}

TEST(ZumblyProgramOptions, ABadValueIsOneLineOnStandardErrorAndStatusTwo) {
  for (const char* args : {"--root --glimmets 12", "/s --stars 200", "-window-id 0xZZ", "--root --speed",
                           "/s --no-such-option"}) {
    const Output o = RunZumbly(args);
    EXPECT_EQ(o.status, 2) << args;
    EXPECT_EQ(std::count(o.err.begin(), o.err.end(), '\n'), 1) << args << ": " << o.err;
    // rfind from position 0 can match only at the very start, so this asks for a prefix.
    EXPECT_EQ(o.err.rfind("zumbly: ", 0), 0u) << o.err;
  }
  // Good options get past the reading: only the missing display stops these.
  EXPECT_EQ(RunZumbly("--root --glimmets 32 --speed fast --delay 10 --stars 90 --sound --fill").status, 1);
  EXPECT_EQ(RunZumbly("/s --fill").status, 1);
}

// Help that was asked for goes to standard output with status 0, unlike the refusals above.
TEST(ZumblyProgramOptions, HelpListsEveryOption) {
  const Output o = RunZumbly("--help");
  EXPECT_EQ(o.status, 0);
  for (const char* option : {"--root", "-window-id", "--stars", "--glimmets", "--speed", "--delay", "--sound",
                             "--no-sound", "--fill", "/s", "/c"})
    EXPECT_NE(o.out.find(option), std::string::npos) << option;
}
#endif

}  // namespace
