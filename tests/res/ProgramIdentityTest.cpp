// Strings, version block, icon and cursor: what identifies the program, and
// the resource set as a whole.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include <stdlib.h>
#include <unistd.h>

#include "res/VersionInfo.h"
#include "tests/res/ResourceFixture.h"

namespace {

TEST_F(ProgramResourcesTest, StringTableHoldsTheTitleAndTheDataExchangeMessages) {
  const std::pair<int, const char*> kStrings[] = {
      {57344, "Screen Saver"},
      {61712, "Please enter an integer."},
      {61714, "Please enter an integer between %1 and %2."},
      {61716, "Please enter no more than %1 characters."},
  };
  // Compared as optionals, so a missing string is told apart from an empty one.
  for (const auto& [id, text] : kStrings) EXPECT_EQ(LoadString(id), std::optional<std::string>(text)) << id;
}

TEST_F(ProgramResourcesTest, EveryResourceIsRegisteredOnceByNumberAndType) {
  std::set<std::pair<std::string, int>> seen;
  for (const auto& r : ListResources()) {
    // Checked first because the next line reads the name as a number.
    ASSERT_TRUE(r.name.IsId());
    // The insertion reports false when the same type and number were already listed, which exposes
    // a duplicate.
    EXPECT_TRUE(seen.insert({r.type.ToString(), r.name.Id()}).second) << r.name.ToString();
    EXPECT_GT(r.size, 0u);
  }
  // 63 bitmaps, 2 sounds, cursor, icon, version.
  EXPECT_EQ(seen.size(), 63u + 2 + 3);
  // Two runs of 30 frames without a gap: 122 to 151 for the bursts and 152 to 181 for the
  // characters.
  for (int id = 122; id <= 181; ++id) EXPECT_TRUE(seen.contains({std::to_string(RT_BITMAP), id})) << id;
  for (int id : {113, 120, 121}) EXPECT_TRUE(seen.contains({std::to_string(RT_BITMAP), id})) << id;
  EXPECT_NE(FindResource(nullptr, 119, "sound"), nullptr);
  EXPECT_NE(FindResource(nullptr, 112, "sound"), nullptr);
  // Registering again changes nothing.
  RegisterProgramResources();
  // SetUp has registered everything once already, so a second call that appended would double the
  // list.
  EXPECT_EQ(ListResources().size(), seen.size());
}

TEST_F(ProgramResourcesTest, ModuleIdentityMarksAScreenSaver) {
  EXPECT_STREQ(kModuleName, "ANIMATE");
  EXPECT_STREQ(kModuleDescription, "SCRNSAVE : Zumbly");
}

TEST_F(ProgramResourcesTest, VersionBlockReadsBack) {
  auto info = ParseVersionInfo(Bytes(RT_VERSION, 1));
  ASSERT_TRUE(info.has_value());
  const std::uint16_t v[4] = {1, 0, 0, 1};
  EXPECT_TRUE(std::equal(v, v + 4, info->fileVersion));
  EXPECT_TRUE(std::equal(v, v + 4, info->productVersion));
  EXPECT_EQ(info->fileOS, 1u) << "16-bit Windows";
  EXPECT_EQ(info->fileType, 1u) << "application";
  // The key is two hexadecimal numbers joined: language 0409 and code page 04E4, which is 1252.
  // The two checks below must agree with it.
  EXPECT_EQ(info->stringTableKey, "040904E4");
  EXPECT_EQ(info->language, 0x0409);
  EXPECT_EQ(info->codePage, 0x04E4);
  EXPECT_EQ(info->strings["FileVersion"], "1.0");
  EXPECT_EQ(info->strings["ProductVersion"], "1.0");
  EXPECT_EQ(info->strings["FileDescription"], "Zumbly Screen Saver");
  EXPECT_EQ(info->strings["ProductName"], "Zumbly Screen Saver");
  EXPECT_EQ(info->strings["InternalName"], "Zumbly");
  EXPECT_FALSE(info->strings["CompanyName"].empty());
}

// Covers three ways to fail: no data at all, a length word of 200 in a block of 8 bytes, and a
// block whose length of 12 is right but whose key is "X".
TEST(VersionInfoTest, RejectsTruncatedAndForeignBlocks) {
  EXPECT_FALSE(ParseVersionInfo({}).has_value());
  const std::uint8_t tiny[] = {200, 0, 52, 0, 'V', 'S', 0, 0};  // claims more than it has
  EXPECT_FALSE(ParseVersionInfo(tiny).has_value());
  const std::uint8_t other[] = {12, 0, 0, 0, 'X', 0, 0, 0, 0, 0, 0, 0};
  EXPECT_FALSE(ParseVersionInfo(other).has_value());
}

TEST_F(ProgramResourcesTest, IconIsThirtyTwoSquareInSixteenColoursDrawnFromTheArt) {
  // The flag is false for an icon and true for a cursor, whose resource begins with a 4-byte
  // hotspot ahead of the header.
  auto icon = ParseIconImage(Bytes(RT_ICON, kIconProgram), false);
  ASSERT_TRUE(icon.has_value());
  EXPECT_EQ(icon->width, 32);
  EXPECT_EQ(icon->height, 32);
  // The stored height counts both parts of the image: 32 colour rows plus 32 mask rows.
  EXPECT_EQ(icon->header.biHeight, 64) << "colour rows and mask";
  EXPECT_EQ(icon->header.biBitCount, 4);
  EXPECT_EQ(icon->colours.size(), 16u);
  int opaque = 0;
  std::set<int> used;
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 32; ++x) {
      if (icon->Masked(x, y)) {
        // Windows combines the colour rows with the screen by XOR where the mask is set, so
        // anything but black would tint or invert the background there.
        EXPECT_EQ(icon->Index(x, y), 0) << "transparent pixels are black in the colour rows";
      } else {
        ++opaque;
        used.insert(icon->Index(x, y));
      }
    }
  }
  EXPECT_GT(opaque, 300);
  EXPECT_LT(opaque, 32 * 32) << "the icon has a shape, not a square";
  // Only opaque pixels were collected, so the black under the mask does not count towards this
  // number.
  EXPECT_GE(used.size(), 10u);
}

TEST_F(ProgramResourcesTest, CursorIsThirtyTwoSquareMonochromeAndFullyTransparent) {
  const auto bytes = Bytes(RT_CURSOR, kCursorBlank);
  auto cursor = ParseIconImage(bytes, true);
  ASSERT_TRUE(cursor.has_value());
  EXPECT_EQ(cursor->width, 32);
  EXPECT_EQ(cursor->height, 32);
  EXPECT_EQ(cursor->header.biBitCount, 1);
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 32; ++x) {
      EXPECT_TRUE(cursor->Masked(x, y));
      // A set mask bit with colour 0 leaves the screen as it is; with colour 1 it would invert it.
      EXPECT_EQ(cursor->Index(x, y), 0) << "no pixel inverts the screen";
    }
  }
}

// Returns an empty string when the file cannot be opened, so callers have to check the size before
// they trust a comparison.
std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

TEST(ResourceGeneratorTest, SameBytesOnEveryRun) {
  // A folder of its own: other runs of the suite may share the temp folder.
  std::string pattern = ::testing::TempDir() + "/resgen_XXXXXX";
  // mkdtemp replaces the six X characters in place, so it needs a writable buffer, and the string
  // names the new folder afterwards.
  ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
  const std::string dir = pattern;
  const std::string a = dir + "/resgen_a.cpp", b = dir + "/resgen_b.cpp";
  for (const auto& out : {a, b}) {
    // The command goes through the shell, and the quotes keep paths with spaces in one piece.
    const std::string cmd = std::string("\"") + ZUMBLY_RESGEN + "\" --font \"" + ZUMBLY_RES_FONT + "\" --out \"" + out + "\"";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
  }
  const std::string first = ReadAll(a);
  // Rules out that two missing or nearly empty files pass as equal.
  EXPECT_GT(first.size(), 100000u);
  EXPECT_EQ(first, ReadAll(b));
  // Also fails when the generator or the font has changed and the build still holds the older
  // output.
  EXPECT_EQ(first, ReadAll(ZUMBLY_RES_DATA)) << "the build's resources are the generator's";
  // Both files have to go first, because rmdir removes only an empty folder.
  std::remove(a.c_str());
  std::remove(b.c_str());
  ::rmdir(dir.c_str());
}

TEST(ResourceGeneratorTest, RefusesAMissingFont) {
  std::string pattern = ::testing::TempDir() + "/resgen_XXXXXX";
  ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
  const std::string out = pattern + "/resgen_nofont.cpp";
  // The error message is expected here, so it is kept out of the test log.
  const std::string cmd = std::string("\"") + ZUMBLY_RESGEN + "\" --font /nonexistent.ttf --out \"" + out + "\" 2>/dev/null";
  EXPECT_NE(std::system(cmd.c_str()), 0);
  // A partial file could be taken for a finished one by a later build.
  EXPECT_FALSE(std::ifstream(out).good()) << "no output left behind";
  ::rmdir(pattern.c_str());
}

}  // namespace
