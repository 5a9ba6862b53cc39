/*
 * Checks the dialog font's measurements and drawing, the parsing of mnemonic labels and the
 * wrapping of text into lines. Drawing tests paint into a small in-memory bitmap and then count or
 * locate the pixels of the ink colour. Expected widths are computed from the font itself, so these
 * tests state relations between measurements instead of fixed pixel positions.
 */
#include "platform/dialogs/Font.h"
#include "platform/dialogs/FreeTypeGlyphSource.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/Canvas.h"
#include "platform/dialogs/Mnemonic.h"
#include "platform/dialogs/TextLayout.h"

namespace {

// A small grey pixel buffer to draw text into.
struct Bitmap {
  // The ground is index 7 and the tests draw with index 0, so ink and ground can be told apart by
  // counting.
  explicit Bitmap(int w = 200, int h = 20) : w(w), h(h), pixels(static_cast<std::size_t>(w) * h, 7) {}
  // The canvas writes into this bitmap's own pixels and must not outlive it.
  Canvas8 Canvas() { return Canvas8(pixels.data(), w, w, h); }
  int Count(std::uint8_t index) const { return static_cast<int>(std::count(pixels.begin(), pixels.end(), index)); }
  // Finds the smallest rectangle around the pixels of one colour, with right and bottom exclusive.
  // If the colour is absent, the inverted starting rectangle comes back (left = w, right = 0), so
  // callers should check Count first.
  RECT Bounds(std::uint8_t index) const {
    RECT r{static_cast<std::int16_t>(w), static_cast<std::int16_t>(h), 0, 0};
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        if (pixels[static_cast<std::size_t>(y) * w + x] == index) {
          r.left = std::min<std::int16_t>(r.left, x);
          r.top = std::min<std::int16_t>(r.top, y);
          r.right = std::max<std::int16_t>(r.right, x + 1);
          r.bottom = std::max<std::int16_t>(r.bottom, y + 1);
        }
    return r;
  }
  int w, h;
  std::vector<std::uint8_t> pixels;
};

}  // namespace

TEST(DialogFont, HasTheDialogFontsBaseUnits) {
  const Font& font = Font::Dialog();
  EXPECT_EQ(font.AverageCharWidth(), 6);
  EXPECT_EQ(font.Height(), 13);
  EXPECT_EQ(font.Ascent() + font.Descent(), font.Height());
  EXPECT_EQ(Font::DialogBold().Height(), 13);
}

TEST(DialogFont, ExtentIsTheSumOfCharacterWidths) {
  const Font& font = Font::Dialog();
  EXPECT_EQ(font.TextWidth(""), 0);
  // Widths simply add up, with no kerning across the cut, so text can be measured piece by piece.
  EXPECT_EQ(font.TextWidth("Cancel"), font.TextWidth("Can") + font.TextWidth("cel"));
  EXPECT_GT(font.CharWidth('m'), font.CharWidth('i'));
  EXPECT_EQ(font.GetTextExtent("OK"), (SIZE{static_cast<std::int16_t>(font.TextWidth("OK")), 13}));
  EXPECT_EQ(font.CharWidth('\t'), 0);  // control codes take no room
}

TEST(DialogFont, DrawsInkOnlyWithinTheTextsExtent) {
  const Font& font = Font::Dialog();
  Bitmap bm;
  Canvas8 c = bm.Canvas();
  const int drawn = font.DrawText(c, 10, 3, "Password", 0);
  EXPECT_EQ(drawn, font.TextWidth("Password"));
  // Guards the bounds below, which mean nothing without ink.
  ASSERT_GT(bm.Count(0), 20);
  const RECT ink = bm.Bounds(0);
  EXPECT_GE(ink.left, 10);
  // One pixel of overhang past the last character's advance is allowed.
  EXPECT_LE(ink.right, 10 + drawn + 1);
  EXPECT_GE(ink.top, 3);
  EXPECT_LE(ink.bottom, 3 + font.Height());
  // Monochrome: only the ground and the ink colour appear.
  EXPECT_EQ(bm.Count(0) + bm.Count(7), bm.w * bm.h);
}

// Covers codes where Windows-1252 departs from Latin-1 (0x80 is the euro sign, 0x92 a curly
// apostrophe), one where they agree (0xE9), and the unassigned 0x81, which maps to 0.
TEST(DialogFont, Windows1252HighCodesDrawTheirOwnGlyphs) {
  EXPECT_EQ(Cp1252ToUnicode(0x80), U'\u20AC');
  EXPECT_EQ(Cp1252ToUnicode(0x92), U'\u2019');
  EXPECT_EQ(Cp1252ToUnicode(0xE9), U'\u00E9');
  EXPECT_EQ(Cp1252ToUnicode('A'), U'A');
  EXPECT_EQ(Cp1252ToUnicode(0x81), 0u);
  const Font& font = Font::Dialog();
  Bitmap euro, e;
  Canvas8 ce = euro.Canvas(), cc = e.Canvas();
  font.DrawText(ce, 0, 0, "\x80", 0);
  font.DrawText(cc, 0, 0, "\xE9", 0);
  EXPECT_GT(euro.Count(0), 0);
  // Differing pictures show that the two codes do not both end in the same substitute glyph.
  EXPECT_NE(euro.pixels, e.pixels);
}

TEST(DialogFont, MissingFilesAreNamedInTheError) {
  const std::filesystem::path none[] = {"/nonexistent/a.ttf", "/nonexistent/b.ttf"};
  // The exception is caught by hand because its message matters: it must name the last candidate
  // too, not just the first.
  try {
    FreeTypeGlyphSource::FindFile(none);
    FAIL() << "no file exists, yet one was found";
  } catch (const FontError& e) {
    EXPECT_NE(std::string(e.what()).find("/nonexistent/b.ttf"), std::string::npos) << e.what();
  }
  EXPECT_THROW(FreeTypeGlyphSource("/nonexistent/a.ttf", 10), FontError);
}

struct MnemonicCase {
  const char* label;
  const char* shown;
  // Positions count in the shown text, not in the label, where the ampersands would shift them.
  std::vector<std::size_t> underlined;
  // The key is in upper case, whatever the label has; 0 means no mnemonic.
  char key;
};

void PrintTo(const MnemonicCase& c, std::ostream* os) { *os << '"' << c.label << '"'; }

class MnemonicParsing : public testing::TestWithParam<MnemonicCase> {};

TEST_P(MnemonicParsing, ShowsTextUnderlinesAndKey) {
  const MnemonicCase& c = GetParam();
  const MnemonicText parsed = ParseMnemonic(c.label);
  EXPECT_EQ(parsed.text, c.shown);
  EXPECT_EQ(parsed.underlined, c.underlined);
  EXPECT_EQ(MnemonicKey(c.label), c.key);
}

// A doubled ampersand stands for a literal one, and a lone one at the end vanishes. In "&&&Fish"
// the first two give "&" and the third marks the F, which is then at index 1.
INSTANTIATE_TEST_SUITE_P(Labels, MnemonicParsing,
                         testing::Values(MnemonicCase{"&Password Protected", "Password Protected", {0}, 'P'},
                                         MnemonicCase{"S&ound", "Sound", {1}, 'O'},
                                         MnemonicCase{"F&astest", "Fastest", {1}, 'A'},
                                         MnemonicCase{"Max speed", "Max speed", {}, 0},
                                         MnemonicCase{"Salt && Pepper", "Salt & Pepper", {}, 0},
                                         MnemonicCase{"&&&Fish", "&Fish", {1}, 'F'},
                                         MnemonicCase{"End&", "End", {}, 0},
                                         MnemonicCase{"&8", "8", {0}, '8'}));

TEST(DialogFont, LabelUnderlinesOnlyItsMnemonic) {
  const Font& font = Font::Dialog();
  Bitmap plain, marked;
  Canvas8 cp = plain.Canvas(), cm = marked.Canvas();
  font.DrawText(cp, 0, 0, "Sound", 0);
  font.DrawLabel(cm, 0, 0, ParseMnemonic("S&ound"), 0);
  // The underline row lies below the baseline, under 'o' only.
  const int row = font.Ascent() + 1;
  // The underline spans the letter's full advance, from the end of 'S' to the start of 'u'.
  const int oLeft = font.CharWidth('S'), oRight = oLeft + font.CharWidth('o');
  for (int x = 0; x < font.TextWidth("Sound"); ++x) {
    const bool under = x >= oLeft && x < oRight;
    // Outside the 'o' the row must match the unmarked drawing pixel for pixel, so a line that runs
    // too far fails as well.
    EXPECT_EQ(marked.pixels[static_cast<std::size_t>(row) * marked.w + x], under ? 0 : plain.pixels[static_cast<std::size_t>(row) * plain.w + x])
        << "x=" << x;
  }
}

TEST(TextWrapping, BreaksBetweenWordsWithinTheWidth) {
  const Font& font = Font::Dialog();
  const std::string_view text = "Please enter an integer between 20 and 90.";
  // Two spare pixels let the first four words fit, but not the fifth.
  const int width = font.TextWidth("Please enter an integer") + 2;
  const auto lines = WrapLines(font, text, width);
  // The checks below index both lines, so a wrong count has to stop the test here.
  ASSERT_EQ(lines.size(), 2u);
  // The space at the break belongs to neither line.
  EXPECT_EQ(text.substr(lines[0].begin, lines[0].end - lines[0].begin), "Please enter an integer");
  EXPECT_EQ(text.substr(lines[1].begin, lines[1].end - lines[1].begin), "between 20 and 90.");
  for (const TextLine& l : lines) EXPECT_LE(font.TextWidth(text.substr(l.begin, l.end - l.begin)), width);
}

TEST(TextWrapping, KeepsFittingTextLongWordsAndNewlines) {
  const Font& font = Font::Dialog();
  // A line is a pair of offsets into the original text, with the end exclusive.
  EXPECT_EQ(WrapLines(font, "OK", 100), (std::vector<TextLine>{{0, 2}}));
  // A word wider than the line stands alone instead of being cut.
  EXPECT_EQ(WrapLines(font, "a Unbreakableword b", font.TextWidth("a U")),
            (std::vector<TextLine>{{0, 1}, {2, 17}, {18, 19}}));
  // The carriage return and line feed count as one break and are left out: the first line ends at
  // 3 and the next starts at 5.
  EXPECT_EQ(WrapLines(font, "one\r\ntwo", 500), (std::vector<TextLine>{{0, 3}, {5, 8}}));
  // Empty text still yields one empty line, not an empty list.
  EXPECT_EQ(WrapLines(font, "", 50), (std::vector<TextLine>{{0, 0}}));
}
