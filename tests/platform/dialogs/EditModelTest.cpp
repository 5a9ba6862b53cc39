/*
 * Drives the edit control's model without a window and checks its text, caret, selection and
 * scroll position. Most editing rules sit in one table of key scripts, which Play turns into the
 * Char and KeyDown calls that a control would make. The separate tests cover direct calls such as
 * SetSel and ReplaceSelection, and the scrolling fixture checks that the caret stays in view. Text
 * is measured with a fixed six pixels per character, so the expected offsets can be worked out by
 * hand.
 */
#include "platform/dialogs/EditModel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Every character 6 pixels wide, so widths are easy to reason about.
int Fixed6(std::string_view s) { return 6 * static_cast<int>(s.size()); }

// Plays a key script on a model. Characters are typed; braces name keys:
// {BS} {DEL} {HOME} {END} {LEFT} {RIGHT}, with S- for Shift, and {ALL} (Ctrl+A).
void Play(EditModel& m, std::string_view script) {
  for (std::size_t i = 0; i < script.size(); ++i) {
    if (script[i] != '{') {
      // The cast keeps bytes from 0x80 up from turning into negative character codes.
      m.Char(static_cast<unsigned char>(script[i]));
      continue;
    }
    // Each opening brace needs its closing one, since this position gives both the length of the
    // key name and the place where the script resumes.
    const std::size_t close = script.find('}', i);
    std::string key(script.substr(i + 1, close - i - 1));
    // The loop's own increment then steps past the closing brace.
    i = close;
    // "S-RIGHT" becomes "RIGHT" with shift set. BS and ALL take no notice of the prefix.
    const bool shift = key.starts_with("S-");
    if (shift) key = key.substr(2);
    // Backspace goes in as a character because Windows delivers it that way, whereas Delete and
    // the arrows arrive as key presses alone.
    if (key == "BS") m.Char(VK_BACK);
    else if (key == "DEL") m.KeyDown(VK_DELETE, shift, false);
    else if (key == "HOME") m.KeyDown(VK_HOME, shift, false);
    else if (key == "END") m.KeyDown(VK_END, shift, false);
    else if (key == "LEFT") m.KeyDown(VK_LEFT, shift, false);
    else if (key == "RIGHT") m.KeyDown(VK_RIGHT, shift, false);
    else if (key == "ALL") m.KeyDown('A', false, true);
    else ADD_FAILURE() << "unknown key " << key;
  }
}

// One row of the script table: the field's style and width, the starting text, the keys, and the
// state expected afterwards.
struct EditCase {
  const char* name;
  DWORD style;
  int width;  // 0: no layout
  const char* initial;
  const char* keys;
  const char* text;
  int caret;
  // The selection is given in text order, whichever end the caret is on. With no selection both
  // ends equal the caret.
  int selFirst;
  int selLast;
};

// Makes a failing case print its name instead of the raw bytes of the struct.
void PrintTo(const EditCase& c, std::ostream* os) { *os << c.name; }

class EditKeys : public testing::TestWithParam<EditCase> {};

}  // namespace

TEST_P(EditKeys, LeaveTextCaretAndSelection) {
  const EditCase& c = GetParam();
  EditModel m(c.style);
  if (c.width > 0) m.SetLayout(c.width, Fixed6);
  // SetText leaves the caret at 0, so scripts that work at the end of the text begin with {END}.
  m.SetText(c.initial);
  Play(m, c.keys);
  EXPECT_EQ(m.GetText(), c.text);
  EXPECT_EQ(m.Caret(), c.caret);
  EXPECT_EQ(m.Selection(), std::make_pair(c.selFirst, c.selLast));
}

// The names double as test names through the lambda at the end, so they must be unique and consist
// of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Scripts, EditKeys,
    testing::Values(
        EditCase{"TypingAppends", ES_AUTOHSCROLL, 0, "", "abc", "abc", 3, 3, 3},
        EditCase{"TypingInsertsAtCaret", 0, 0, "ac", "{HOME}{RIGHT}b", "abc", 2, 2, 2},
        EditCase{"BackspaceDeletesBefore", 0, 0, "abc", "{END}{LEFT}{BS}", "ac", 1, 1, 1},
        EditCase{"BackspaceAtStartDoesNothing", 0, 0, "abc", "{BS}", "abc", 0, 0, 0},
        EditCase{"DeleteDeletesAfter", 0, 0, "abc", "{RIGHT}{DEL}", "ac", 1, 1, 1},
        EditCase{"DeleteAtEndDoesNothing", 0, 0, "abc", "{END}{DEL}", "abc", 3, 3, 3},
        EditCase{"ShiftExtendsFromTheAnchor", 0, 0, "hello", "{RIGHT}{S-RIGHT}{S-RIGHT}", "hello", 3, 1, 3},
        EditCase{"ShiftBackOverTheAnchorFlips", 0, 0, "hello", "{RIGHT}{RIGHT}{S-RIGHT}{S-LEFT}{S-LEFT}", "hello", 1,
                 1, 2},
        EditCase{"ShiftHomeSelectsToStart", 0, 0, "hello", "{END}{LEFT}{S-HOME}", "hello", 0, 0, 4},
        EditCase{"ShiftEndSelectsToEnd", 0, 0, "hello", "{RIGHT}{S-END}", "hello", 5, 1, 5},
        EditCase{"TypingReplacesTheSelection", 0, 0, "hello", "{RIGHT}{S-END}ey", "hey", 3, 3, 3},
        EditCase{"BackspaceDeletesTheSelection", 0, 0, "hello", "{S-RIGHT}{S-RIGHT}{BS}", "llo", 0, 0, 0},
        EditCase{"DeleteDeletesTheSelection", 0, 0, "hello", "{END}{S-LEFT}{S-LEFT}{DEL}", "hel", 3, 3, 3},
        EditCase{"LeftCollapsesToTheSelectionStart", 0, 0, "hello", "{ALL}{LEFT}", "hello", 0, 0, 0},
        EditCase{"RightCollapsesToTheSelectionEnd", 0, 0, "hello", "{END}{S-HOME}{RIGHT}", "hello", 5, 5, 5},
        EditCase{"SelectAllThenTypeReplacesAll", 0, 0, "70", "{ALL}45", "45", 2, 2, 2},
        EditCase{"ArrowsStopAtTheEnds", 0, 0, "ab", "{LEFT}{LEFT}{END}{RIGHT}{RIGHT}", "ab", 2, 2, 2},
        EditCase{"ControlCharactersAreNotText", 0, 0, "", "a\tb\rc\x1b", "abc", 3, 3, 3},
        // Without horizontal scrolling the text stops where the field is full: 3 x 6 px in 20 px.
        EditCase{"NoScrollStopsWhenFull", 0, 20, "", "abcdef", "abc", 3, 3, 3},
        EditCase{"NoScrollInsertsInTheMiddleOnlyIfItFits", 0, 20, "abc", "{HOME}x", "abc", 0, 0, 0},
        EditCase{"NoScrollRoomAgainAfterDelete", 0, 20, "abc", "{BS}{END}{BS}z", "abz", 3, 3, 3},
        EditCase{"NoScrollReplacingSelectionCanFit", 0, 20, "abc", "{S-RIGHT}x", "xbc", 1, 1, 1},
        EditCase{"PasswordStopsWhenStarsAreFull", ES_PASSWORD, 20, "", "wxyz", "wxy", 3, 3, 3},
        EditCase{"AutoScrollTakesAnyLength", ES_AUTOHSCROLL, 20, "", "abcdefghij", "abcdefghij", 10, 10, 10}),
    [](const testing::TestParamInfo<EditCase>& info) { return std::string(info.param.name); });

TEST(EditModel, SetTextResetsCaretSelectionAndScroll) {
  EditModel m(ES_AUTOHSCROLL);
  m.SetLayout(20, Fixed6);
  m.SetText("abcdefghij");
  m.End(false);
  // Makes sure that the field has really scrolled; otherwise the check for 0 after the second
  // SetText would prove nothing.
  ASSERT_GT(m.FirstVisible(), 0);
  m.SetText("xy");
  EXPECT_EQ(m.Caret(), 0);
  EXPECT_FALSE(m.HasSelection());
  EXPECT_EQ(m.FirstVisible(), 0);
}

// The first argument becomes the anchor and the second the caret. Selection() sorts the two, while
// Anchor() and Caret() keep their direction.
TEST(EditModel, SetSelClampsAndMinusOneMeansEnd) {
  EditModel m;
  m.SetText("hello");
  m.SetSel(1, -1);
  EXPECT_EQ(m.Selection(), std::make_pair(1, 5));
  EXPECT_EQ(m.Caret(), 5);
  m.SetSel(4, 99);
  EXPECT_EQ(m.Selection(), std::make_pair(4, 5));
  m.SetSel(3, 0);  // the caret may be left of the anchor
  EXPECT_EQ(m.Caret(), 0);
  EXPECT_EQ(m.Anchor(), 3);
}

// The stars affect only what is displayed; GetText still returns the real characters, the space
// included.
TEST(EditModel, PasswordShowsOneStarPerCharacter) {
  EditModel m(ES_PASSWORD);
  m.SetText("Se cr3t");
  EXPECT_EQ(m.GetText(), "Se cr3t");
  EXPECT_EQ(m.DisplayText(), "*******");
  EditModel plain;
  plain.SetText("Se cr3t");
  EXPECT_EQ(plain.DisplayText(), "Se cr3t");
}

TEST(EditModel, FullFieldRefusesOrTakesWhatFits) {
  EditModel m;
  // Three characters fill the 18 pixels exactly, so text as wide as the field still fits.
  m.SetLayout(18, Fixed6);  // three characters
  m.SetText("abc");
  m.SetSel(1, 1);
  // Not even the first character fits here, so the call reports false and leaves text and caret
  // alone.
  EXPECT_FALSE(m.ReplaceSelection("xy"));
  EXPECT_EQ(m.GetText(), "abc");
  EXPECT_EQ(m.Caret(), 1);
  // Replacing one selected character leaves room for one of the two.
  m.SetSel(1, 2);
  EXPECT_TRUE(m.ReplaceSelection("xy"));
  EXPECT_EQ(m.GetText(), "axc");
  EXPECT_EQ(m.Caret(), 2);
}

// Horizontal scrolling: the caret stays inside the text area whatever moves it.
class EditScrolling : public testing::Test {
 protected:
  // The layout is set before typing, so the field scrolls along as each character comes in.
  void SetUp() override {
    m.SetLayout(kWidth, Fixed6);
    for (char c : std::string("abcdefghijklmnop")) m.TypeChar(c);  // 16 chars = 96 px
  }
  // The caret must lie strictly left of the right edge, as it needs a pixel column of its own.
  // Scrolling moves by whole characters, so the offset is a multiple of 6.
  void ExpectCaretVisible() const {
    EXPECT_GE(m.CaretX(), 0);
    EXPECT_LT(m.CaretX(), kWidth);
    EXPECT_EQ(m.ScrollOffset(), 6 * m.FirstVisible());
  }
  static constexpr int kWidth = 40;
  EditModel m{ES_AUTOHSCROLL};
};

TEST_F(EditScrolling, FollowsTheCaretRightAndLeft) {
  ExpectCaretVisible();
  EXPECT_EQ(m.FirstVisible(), 10);  // 6 chars (36 px) plus the caret's pixel fit in 40
  m.Home(false);
  ExpectCaretVisible();
  EXPECT_EQ(m.FirstVisible(), 0);
  for (int i = 0; i < 9; ++i) m.Right(false);
  ExpectCaretVisible();
  // The caret stands at 9 x 6 = 54 pixels. Scrolled by two characters it would be at 42, outside
  // the 40 pixels; by three it is at 36.
  EXPECT_EQ(m.FirstVisible(), 3);
  m.End(true);
  ExpectCaretVisible();
}

TEST_F(EditScrolling, ScrollsBackWhenTextIsRemoved) {
  for (int i = 0; i < 12; ++i) m.Backspace();
  EXPECT_EQ(m.GetText(), "abcd");
  // The remaining four characters take 24 pixels and fit again, so no empty space may be left by
  // the old scroll position.
  EXPECT_EQ(m.FirstVisible(), 0);
  ExpectCaretVisible();
}

TEST_F(EditScrolling, NarrowerLayoutScrollsAtOnce) {
  m.Home(false);
  m.End(false);
  const int before = m.FirstVisible();
  // The caret is at 96 pixels, so a width of 20 needs at least 13 characters scrolled off: 96 - 78
  // = 18. SetLayout must do this itself, as no key follows.
  m.SetLayout(20, Fixed6);
  EXPECT_GT(m.FirstVisible(), before);
  EXPECT_LT(m.CaretX(), 20);
}
