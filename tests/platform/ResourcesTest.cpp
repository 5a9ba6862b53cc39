/*
 * Registers small resources, strings and dialog templates, then looks them up again through the
 * Win32-style calls. A resource is found first, and the handle then leads either to its size and
 * locked bytes or to a stream over them. The registrations are shared state outside the fixture,
 * so it clears them before and after each test.
 */
#include "platform/Resources.h"

#include <gtest/gtest.h>

#include <array>

namespace {

class ResourcesTest : public ::testing::Test {
 protected:
  void SetUp() override { ClearResources(); }
  void TearDown() override { ClearResources(); }
};

TEST_F(ResourcesTest, FindsByNumberAndTypeTextWithoutCase) {
  static const std::array<std::uint8_t, 3> sound{1, 2, 3};
  static const std::array<std::uint8_t, 2> bitmap{9, 8};
  RegisterResource(RT_SOUND, 119, sound);
  RegisterResource(RT_BITMAP, 119, bitmap);

  // Both entries have number 119, so the type alone decides: the sound is 3 bytes long, the bitmap
  // 2.
  HRSRC s = FindResource(nullptr, 119, "sound");
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(SizeofResource(nullptr, s), 3u);
  HGLOBAL h = LoadResource(nullptr, s);
  EXPECT_EQ(static_cast<const std::uint8_t*>(LockResource(h))[2], 3);
  EXPECT_TRUE(FreeResource(h));

  HRSRC b = FindResource(nullptr, 119, RT_BITMAP);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(SizeofResource(nullptr, b), 2u);
  // A number never matches a text name, and an unknown number finds nothing.
  EXPECT_EQ(FindResource(nullptr, "119", RT_BITMAP), nullptr);
  EXPECT_EQ(FindResource(nullptr, 120, RT_BITMAP), nullptr);
}

TEST_F(ResourcesTest, StreamReadsSeeksAndStopsAtTheEnd) {
  static const std::array<std::uint8_t, 5> data{10, 11, 12, 13, 14};
  RegisterResource(RT_BITMAP, "NAMED", data);
  auto stream = AccessResource(nullptr, FindResource(nullptr, "named", RT_BITMAP));
  ASSERT_TRUE(stream);
  std::uint8_t buf[8]{};
  EXPECT_EQ(stream->Read(buf, 2), 2u);
  EXPECT_EQ(buf[1], 11);
  EXPECT_TRUE(stream->Seek(1, ByteStream::Origin::Current));
  // The first read ends at offset 2 and the seek skips the 12, so 13 and 14 are left: asking for 8
  // yields 2.
  EXPECT_EQ(stream->Read(buf, 8), 2u);
  EXPECT_EQ(buf[0], 13);
  // A position before the start is refused.
  EXPECT_FALSE(stream->Seek(-1, ByteStream::Origin::Begin));
  EXPECT_TRUE(stream->Seek(0, ByteStream::Origin::Begin));
  EXPECT_EQ(stream->Tell(), 0);
}

TEST_F(ResourcesTest, StringTableAndDialogTemplates) {
  RegisterString(57344, "Screen Saver");
  EXPECT_EQ(LoadString(57344).value_or(""), "Screen Saver");
  EXPECT_FALSE(LoadString(1).has_value());
  DialogTemplate t;
  t.caption = "Password please";
  RegisterDialogTemplate(104, t);
  ASSERT_NE(FindDialogTemplate(104), nullptr);
  EXPECT_EQ(FindDialogTemplate(104)->caption, "Password please");
  EXPECT_EQ(FindDialogTemplate(105), nullptr);
}

}  // namespace
