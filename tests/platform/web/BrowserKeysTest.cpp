/*
 * Checks two conversions for keyboard input from a browser: a key event's code and key strings to
 * a Windows virtual key, and a Unicode code point to a Windows-1252 byte. Each has a case struct
 * and a parameterised test that runs once per listed row, so a new mapping is covered by adding a
 * row. Both tables also hold inputs that must be refused, marked by 0 for keys and -1 for
 * characters.
 */
#include "platform/web/BrowserKeys.h"

#include <gtest/gtest.h>

#include "platform/WinTypes.h"

namespace {

// The system's virtual keys of the keypad digits and function keys, which the program itself never names.
constexpr UINT kNumpad0 = 0x60;
// The function keys count up from here without gaps: F12 is 0x70 + 11 = 0x7B and F24, the last one
// expected to map, 0x70 + 23 = 0x87.
constexpr UINT kF1 = 0x70;

// As in a browser's KeyboardEvent, code names the physical key and key what the layout makes of
// it.
struct KeyCase {
  const char* code;
  const char* key;
  UINT vk;
};

class BrowserKeyTest : public ::testing::TestWithParam<KeyCase> {};

TEST_P(BrowserKeyTest, MapsToTheVirtualKey) {
  const KeyCase& c = GetParam();
  EXPECT_EQ(VirtualKeyFromBrowser(c.code, c.key), c.vk) << c.code << " / " << c.key;
}

// NumpadEnter expects the same VK_RETURN as Enter and ShiftRight the plain VK_SHIFT, while Numpad0
// stays apart from Digit0: 0x60 against 0x30.
INSTANTIATE_TEST_SUITE_P(Keys, BrowserKeyTest,
                         ::testing::Values(
                             // Letters follow the layout's letter, not the physical place (AZERTY's A sits on KeyQ).
                             KeyCase{"KeyQ", "a", 'A'}, KeyCase{"KeyA", "q", 'Q'}, KeyCase{"KeyZ", "Z", 'Z'},
                             // Without a letter the physical key decides.
                             KeyCase{"KeyQ", "@", 'Q'}, KeyCase{"Digit0", ")", '0'}, KeyCase{"Digit9", "9", '9'},
                             KeyCase{"Numpad0", "0", kNumpad0}, KeyCase{"Numpad9", "9", kNumpad0 + 9},
                             KeyCase{"F1", "F1", kF1}, KeyCase{"F12", "F12", kF1 + 11},
                             KeyCase{"F24", "F24", kF1 + 23}, KeyCase{"Tab", "Tab", VK_TAB},
                             KeyCase{"Enter", "Enter", VK_RETURN}, KeyCase{"NumpadEnter", "Enter", VK_RETURN},
                             KeyCase{"Escape", "Escape", VK_ESCAPE}, KeyCase{"Backspace", "Backspace", VK_BACK},
                             KeyCase{"Space", " ", VK_SPACE}, KeyCase{"ShiftRight", "Shift", VK_SHIFT},
                             KeyCase{"ControlLeft", "Control", VK_CONTROL}, KeyCase{"AltRight", "AltGraph", VK_MENU},
                             KeyCase{"ArrowLeft", "ArrowLeft", VK_LEFT}, KeyCase{"ArrowDown", "ArrowDown", VK_DOWN},
                             KeyCase{"Delete", "Delete", VK_DELETE}, KeyCase{"Home", "Home", VK_HOME},
                             KeyCase{"Minus", "-", 0xBD}, KeyCase{"Quote", "'", 0xDE},
                             // Nothing the platform names: F25, a made-up code, a digit code with letters after it.
                             KeyCase{"F25", "F25", 0}, KeyCase{"Launch", "", 0}, KeyCase{"Digit1x", "", 0},
                             KeyCase{"F0", "", 0}, KeyCase{"", "", 0}));

struct CharCase {
  char32_t codePoint;
  // An int, so that -1 lies outside the byte values 0 to 255.
  int expected;  // -1: no character
};

class Windows1252Test : public ::testing::TestWithParam<CharCase> {};

TEST_P(Windows1252Test, KeepsWhatTheCodePageHolds) {
  const CharCase& c = GetParam();
  const auto got = Windows1252FromCodePoint(c.codePoint);
  if (c.expected < 0) {
    EXPECT_FALSE(got.has_value()) << std::hex << static_cast<unsigned>(c.codePoint);
  } else {
    // Ends the test on an empty result, because the next check dereferences it.
    ASSERT_TRUE(got.has_value()) << std::hex << static_cast<unsigned>(c.codePoint);
    EXPECT_EQ(*got, c.expected);
  }
}

// Between 0x80 and 0x9F the code page departs from Latin-1, so U+20AC becomes 0x80, while U+00E9
// keeps its value. Tab and U+007F are refused although they would fit in a byte.
INSTANTIATE_TEST_SUITE_P(Characters, Windows1252Test,
                         ::testing::Values(CharCase{U'a', 'a'}, CharCase{U' ', ' '}, CharCase{U'~', '~'},
                                           CharCase{U'\u00E9', 0xE9}, CharCase{U'\u00A0', 0xA0},
                                           CharCase{U'\u00FF', 0xFF}, CharCase{U'\u20AC', 0x80},
                                           CharCase{U'\u2019', 0x92}, CharCase{U'\u0178', 0x9F},
                                           // Latin-1's C1 controls are not the code page's 0x80-0x9F.
                                           CharCase{U'\u0080', -1}, CharCase{U'\u0092', -1},
                                           CharCase{U'\u0100', -1}, CharCase{U'\u4E2D', -1},
                                           CharCase{U'\U0001F600', -1}, CharCase{U'\t', -1},
                                           CharCase{U'\u007F', -1}));

}  // namespace
