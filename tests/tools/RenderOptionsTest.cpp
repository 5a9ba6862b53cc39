/*
 * Checks how command-line arguments become render options, by calling the parser directly with
 * argument lists and rendering nothing. Refused lists run through one parameterised test that
 * looks for a telling fragment in the error text; accepted ones are read back field by field, with
 * defaults where an option is left out.
 */
#include <gtest/gtest.h>

#include <ostream>

#include "tools/zumbly-render/RenderOptions.h"

namespace {

struct BadArgs {
  std::vector<std::string> args;
  // A fragment the error must contain, not the whole message, so the wording around it may change.
  const char* mentions;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of BadArgs.
void PrintTo(const BadArgs& b, std::ostream* os) {
  *os << '"';
  for (std::size_t i = 0; i < b.args.size(); ++i) *os << (i ? " " : "") << b.args[i];
  *os << '"';
}

class RenderOptionsRejects : public ::testing::TestWithParam<BadArgs> {};

TEST_P(RenderOptionsRejects, WithAReason) {
  std::string error;
  EXPECT_FALSE(ParseRenderOptions(GetParam().args, &error));
  EXPECT_NE(error.find(GetParam().mentions), std::string::npos) << error;
}

// Rows about a bad value also pass a usable --out, so the missing output cannot be what is
// refused. The .png rows keep 600, 2 (6 steps, every 3rd) and 0 frames, and a single picture needs
// exactly one.
INSTANTIATE_TEST_SUITE_P(
    Args, RenderOptionsRejects,
    ::testing::Values(BadArgs{{}, "nothing to write"}, BadArgs{{"--size", "640", "--out", "d"}, "--size"},
                      BadArgs{{"--size", "0x480", "--out", "d"}, "--size"},
                      BadArgs{{"--size", "640x480x2", "--out", "d"}, "--size"},
                      BadArgs{{"--steps", "-1", "--out", "d"}, "--steps"},
                      BadArgs{{"--every", "0", "--out", "d"}, "--every"},
                      BadArgs{{"--seed", "x", "--out", "d"}, "--seed"}, BadArgs{{"--out"}, "needs a value"},
                      BadArgs{{"--frobnicate", "1"}, "unknown option"}, BadArgs{{"--bogus"}, "unknown option --bogus"},
                      BadArgs{{"--out", "d", "--bogus"}, "unknown option --bogus"}, BadArgs{{"stray"}, "unexpected"},
                      BadArgs{{"--out", "x.png"}, "keep 600"},
                      BadArgs{{"--out", "x.png", "--steps", "6", "--every", "3"}, "keep 2"},
                      BadArgs{{"--out", "x.PNG", "--steps", "0"}, "keep 0"}));

TEST(RenderOptions, ReadsEveryOption) {
  std::string error;
  const auto o = ParseRenderOptions({"--size", "1280x1024", "--steps", "12", "--every", "3", "--seed", "42",
                                     "--settings", "s.ini", "--out", "a.gif", "--trace", "t.jsonl"},
                                    &error);
  ASSERT_TRUE(o) << error;
  EXPECT_EQ(o->width, 1280);
  EXPECT_EQ(o->height, 1024);
  EXPECT_EQ(o->steps, 12);
  EXPECT_EQ(o->every, 3);
  EXPECT_EQ(o->seed, 42u);
  EXPECT_EQ(o->settingsFile, "s.ini");
  EXPECT_TRUE(o->GifOut());
  EXPECT_EQ(o->trace, "t.jsonl");
}

// 7 steps keeping every 4th leave 7 / 4 = 1 frame, the remainder being dropped.
TEST(RenderOptions, APngFileForTheOneKeptStep) {
  std::string error;
  const auto o = ParseRenderOptions({"--out", "x.png", "--steps", "7", "--every", "4"}, &error);
  ASSERT_TRUE(o) << error;
  EXPECT_TRUE(o->PngOut());
  EXPECT_FALSE(o->GifOut());
  EXPECT_EQ(o->KeptFrames(), 1);
}

TEST(RenderOptions, AFolderIsNoGif) {
  std::string error;
  const auto o = ParseRenderOptions({"--out", "frames"}, &error);
  ASSERT_TRUE(o);
  EXPECT_FALSE(o->GifOut());
  EXPECT_FALSE(o->seed.has_value());
  EXPECT_EQ(o->width, 1024);
  EXPECT_EQ(o->steps, 600);
}

}  // namespace
