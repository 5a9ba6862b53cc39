// zumbly without a display to show on.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>

#include "tests/e2e/DesktopTest.h"

namespace {

// One environment for the test to run in. `name` becomes the suffix of the test's name, and `env`
// holds entries added to the ones every run gets.
struct Setting {
  const char* name;
  std::vector<std::string> env;
};

class NoDisplay : public ::testing::TestWithParam<Setting> {};

TEST_P(NoDisplay, SaysSoInOneLineNamingTheRendererAndFails) {
  if (::access(ZUMBLY_EXE, X_OK) != 0) GTEST_SKIP() << "the zumbly program was not built: " << ZUMBLY_EXE;
  ProgramSandbox sandbox;
  auto env = GetParam().env;
  // These are bare variable names, unlike the NAME=value entries that give a variable a value.
  // GetParam() is const, so they go into a copy.
  env.insert(env.begin(), {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"});
  for (const char* option : {"/s", "/c"}) {
    auto process = sandbox.Start(option, env);
    ASSERT_TRUE(process);
    const auto status = process->WaitForExit(kEventDeadline);
    ASSERT_TRUE(status) << option << ": still running without a display";
    EXPECT_NE(*status, 0) << option;
    const std::string errors = process->Stderr();
    // Both checks are needed for exactly one complete line: "a\nb" also holds a single newline but
    // does not end with it.
    EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << option << ": " << errors;
    EXPECT_TRUE(errors.ends_with("\n")) << option << ": " << errors;
    EXPECT_NE(errors.find("zumbly-render"), std::string::npos) << option << ": " << errors;
  }
}

// GoogleTest accepts only letters, digits and underscores in these names, and they must be unique
// within the suite.
INSTANTIATE_TEST_SUITE_P(Sessions, NoDisplay,
                         ::testing::Values(Setting{"WithRuntimeFolder", {}},
                                           Setting{"WithoutRuntimeFolder", {"XDG_RUNTIME_DIR"}}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
