// The baked glyphs are FreeType's, pixel for pixel, for every code the dialog font asks for.
#include "platform/dialogs/BakedGlyphSource.h"

#include <gtest/gtest.h>

#include "platform/dialogs/Font.h"

namespace {

class BakedGlyphSourceTest : public ::testing::TestWithParam<DialogFace> {};

TEST_P(BakedGlyphSourceTest, EveryGlyphIsFreeTypes) {
  const auto freetype = OpenDialogGlyphSource(GetParam(), Font::kDialogPixelSize);
  const BakedGlyphSource baked(BakedDialogFace(GetParam()));
  EXPECT_EQ(baked.Ascent(), freetype->Ascent());
  EXPECT_EQ(baked.Descent(), freetype->Descent());
  int compared = 0;
  // Bytes 0x20 to 0xFF are 224 codes, 223 without 0x7F; each is turned into the code point that
  // both sources are asked for.
  for (int code = 0x20; code < 256; ++code) {
    if (code == 0x7F) continue;  // the font never asks for it
    const char32_t cp = Cp1252ToUnicode(static_cast<unsigned char>(code));
    GlyphBitmap want, got;
    const bool has = freetype->Render(cp, want);
    // A disagreement on whether the glyph exists ends the test here, since comparing the fields
    // would say nothing when just one side rendered.
    ASSERT_EQ(baked.Render(cp, got), has) << "code " << code;
    if (!has) continue;
    ++compared;
    EXPECT_EQ(got.left, want.left) << "code " << code;
    EXPECT_EQ(got.top, want.top) << "code " << code;
    EXPECT_EQ(got.width, want.width) << "code " << code;
    EXPECT_EQ(got.rows, want.rows) << "code " << code;
    EXPECT_EQ(got.advance, want.advance) << "code " << code;
    EXPECT_EQ(got.mask, want.mask) << "code " << code;
  }
  // Guards against passing by skipping: at least 201 of the 223 codes must have had a glyph.
  EXPECT_GT(compared, 200);
}

// Keeping just the low byte of U+4E2D would give 0x2D, the hyphen, so these cases catch a lookup
// that truncates.
TEST_P(BakedGlyphSourceTest, CodePointsOutsideTheCodePageHaveNoGlyph) {
  const BakedGlyphSource baked(BakedDialogFace(GetParam()));
  GlyphBitmap g;
  EXPECT_FALSE(baked.Render(U'\u4E2D', g));
  EXPECT_FALSE(baked.Render(U'\u0100', g));
  EXPECT_FALSE(baked.Render(U'\U0010FFFF', g));
}

INSTANTIATE_TEST_SUITE_P(Faces, BakedGlyphSourceTest, ::testing::Values(DialogFace::Regular, DialogFace::Bold),
                         [](const auto& info) { return info.param == DialogFace::Bold ? "Bold" : "Regular"; });

}  // namespace
