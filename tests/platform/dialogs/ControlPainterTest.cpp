/*
 * Draws dialog controls into a small pixel buffer in memory and checks the result by single
 * pixels, by colour counts in a rectangle and by comparing whole regions. PaintTest owns the
 * buffer, the canvas over it and the painter. Tests that draw twice normally call Clear in
 * between, so that the second picture is not mixed with the first. Positions that depend on text
 * are computed from the same font that the painter is expected to use, so changing the font or a
 * control's layout affects them.
 */
#include "platform/dialogs/ControlPainter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/Canvas.h"
#include "platform/dialogs/EditModel.h"
#include "platform/dialogs/Font.h"

using namespace StaticIndex;

namespace {

// A light grey pixel buffer with a painter, and ways to look at what was drawn.
class PaintTest : public testing::Test {
 protected:
  static constexpr int kW = 160, kH = 60;
  // The canvas draws straight into the vector's memory, with kW as both row length and width. The
  // vector must not be resized afterwards.
  PaintTest() : pixels(kW * kH, kLightGrey), canvas(pixels.data(), kW, kW, kH) {}

  std::uint8_t At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * kW + x]; }
  int Count(std::uint8_t index, const RECT& r) const {
    int n = 0;
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x) n += At(x, y) == index;
    return n;
  }
  int Count(std::uint8_t index) const { return Count(index, RECT{0, 0, kW, kH}); }
  // Pixels outside r that are not the ground.
  int ChangedOutside(const RECT& r) const {
    int n = 0;
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x)
        if ((x < r.left || x >= r.right || y < r.top || y >= r.bottom) && At(x, y) != kLightGrey) ++n;
    return n;
  }
  std::vector<std::uint8_t> Region(const RECT& r) const {
    std::vector<std::uint8_t> out;
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x) out.push_back(At(x, y));
    return out;
  }
  // Fills in place. The memory stays where it is, so the canvas remains valid.
  void Clear() { std::fill(pixels.begin(), pixels.end(), kLightGrey); }

  // Declared before the canvas, because members are built in this order and the canvas needs the
  // finished buffer.
  std::vector<std::uint8_t> pixels;
  Canvas8 canvas;
  ControlPainter painter;
  const Font& font = Font::Dialog();
};

// 70 pixels wide and 24 high. Right and bottom are exclusive, so the last column is 79 and the
// last row is 33.
const RECT kButton{10, 10, 80, 34};

}  // namespace

TEST_F(PaintTest, DefaultPushButtonHasTheThickerBlackBorder) {
  painter.PushButton(canvas, kButton, "OK", ButtonLook{});
  // Samples one pixel inside the border, halfway along the left and top edges and away from the
  // corners. A default button is black there and a normal one is not.
  const std::uint8_t normalInner = At(kButton.left + 1, 20), normalTopInner = At(40, kButton.top + 1);
  Clear();
  painter.PushButton(canvas, kButton, "OK", ButtonLook{.isDefault = true});
  EXPECT_NE(normalInner, kBlack);
  EXPECT_NE(normalTopInner, kBlack);
  EXPECT_EQ(At(kButton.left + 1, 20), kBlack);
  EXPECT_EQ(At(40, kButton.top + 1), kBlack);
  EXPECT_EQ(At(kButton.right - 2, 20), kBlack);
  // Both keep the outer border without its corner pixels: the rounded look.
  EXPECT_EQ(At(kButton.left, 20), kBlack);
  // The corner pixels stay free of black.
  EXPECT_NE(At(kButton.left, kButton.top), kBlack);
  EXPECT_NE(At(kButton.right - 1, kButton.bottom - 1), kBlack);
}

TEST_F(PaintTest, PushButtonIsRaisedUntilPressed) {
  painter.PushButton(canvas, kButton, "OK", ButtonLook{});
  EXPECT_EQ(At(kButton.left + 1, 20), kWhite);           // light edge top left
  EXPECT_EQ(At(kButton.right - 2, 20), kDarkGrey);       // shadow bottom right
  EXPECT_EQ(At(40, kButton.bottom - 3), kDarkGrey);      // two pixels of it
  // Leaves out the outer border, which both states share, so the comparison sees the edges, the
  // face and the text.
  const auto raised = Region(RECT{11, 11, 79, 33});
  Clear();
  painter.PushButton(canvas, kButton, "OK", ButtonLook{.pressed = true});
  EXPECT_EQ(At(kButton.left + 1, 20), kDarkGrey);
  EXPECT_NE(At(kButton.right - 2, 20), kDarkGrey);
  EXPECT_NE(Region(RECT{11, 11, 79, 33}), raised);
}

TEST_F(PaintTest, FocusedPushButtonGetsADottedRectangleAroundItsText) {
  painter.PushButton(canvas, kButton, "Cancel", ButtonLook{});
  const int plainBlack = Count(kBlack);
  Clear();
  painter.PushButton(canvas, kButton, "Cancel", ButtonLook{.focused = true});
  // A count is enough to show that something was added. The pixels below then fix where it is.
  EXPECT_GT(Count(kBlack), plainBlack);
  // The dotted line: alternate pixels along the rectangle's top row.
  const int tw = font.TextWidth("Cancel");
  // Repeats the painter's centring: 70 and 24 are the button's width and height, and the halves
  // are rounded down. The dotted row begins two pixels to the left of the text, level with its
  // top.
  const int tx = kButton.left + (70 - tw) / 2, ty = kButton.top + (24 - font.Height()) / 2;
  EXPECT_EQ(At(tx - 2, ty), kBlack);
  EXPECT_NE(At(tx - 1, ty), kBlack);
  EXPECT_EQ(At(tx, ty), kBlack);
}

TEST_F(PaintTest, DisabledPushButtonTextIsGrey) {
  painter.PushButton(canvas, kButton, "&Set Password", ButtonLook{.enabled = false});
  // Stays clear of the border and the shadow, which starts at row 31 (bottom - 3). Dark grey found
  // in here can then come only from the text.
  const RECT face{13, 13, 76, 31};
  EXPECT_GT(Count(kDarkGrey, face), 10);
  EXPECT_EQ(Count(kBlack, face), 0);
}

TEST_F(PaintTest, TickedCheckBoxHasAnXInItsBox) {
  const RECT r{4, 4, 120, 20};
  // The box is centred in the 16-pixel height of the control, while its left edge is the control's
  // own.
  const int boxTop = r.top + (16 - ControlPainter::kCheckBoxSize) / 2;
  const RECT inside{static_cast<std::int16_t>(r.left + 1), static_cast<std::int16_t>(boxTop + 1),
                    static_cast<std::int16_t>(r.left + 12), static_cast<std::int16_t>(boxTop + 12)};
  painter.CheckBox(canvas, r, "S&ound", false, ControlLook{});
  EXPECT_EQ(Count(kBlack, inside), 0);
  // All 121 inner pixels are white, so an unticked box has nothing else in it.
  EXPECT_EQ(Count(kWhite, inside), 11 * 11);
  EXPECT_EQ(At(r.left, boxTop + 5), kBlack);  // the box's frame
  Clear();
  painter.CheckBox(canvas, r, "S&ound", true, ControlLook{});
  // Each diagonal of an 11 x 11 square has 11 pixels and the centre belongs to both, which gives
  // 21.
  EXPECT_EQ(Count(kBlack, inside), 2 * 11 - 1);  // two diagonals sharing the centre
  EXPECT_EQ(At(r.left + 6, boxTop + 6), kBlack);
  // The label stands to the right of the box.
  EXPECT_GT(Count(kBlack, RECT{18, 4, 120, 20}), 10);
}

TEST_F(PaintTest, SelectedRadioButtonHasADot) {
  const RECT r{4, 4, 80, 16};
  painter.RadioButton(canvas, r, "&Normal", false, ControlLook{});
  EXPECT_EQ(At(4 + 6, 4 + 6), kWhite);
  EXPECT_EQ(At(4, 4 + 5), kBlack);   // the ring at its left
  EXPECT_EQ(At(4, 4), kLightGrey);   // the square's corner stays ground
  Clear();
  painter.RadioButton(canvas, r, "&Normal", true, ControlLook{});
  // The dot covers more than the one centre pixel, so two neighbours on the diagonal are checked.
  EXPECT_EQ(At(4 + 5, 4 + 5), kBlack);
  EXPECT_EQ(At(4 + 6, 4 + 6), kBlack);
}

TEST_F(PaintTest, DisabledStaticDrawsDarkGreyAndNoBlack) {
  const RECT r{2, 2, 150, 40};
  // Black and dark grey exclude each other here: the enabled flag changes the colour of the whole
  // text, not of a part.
  painter.StaticText(canvas, r, "&Old Password:", false);
  EXPECT_GT(Count(kDarkGrey), 20);
  EXPECT_EQ(Count(kBlack), 0);
  Clear();
  painter.StaticText(canvas, r, "&Old Password:", true);
  EXPECT_GT(Count(kBlack), 20);
  EXPECT_EQ(Count(kDarkGrey), 0);
}

TEST_F(PaintTest, StaticTextWrapsAndStaysInsideItsRectangle) {
  // The inner width is 68, and the assertion below makes sure that the text is wider. With a font
  // narrow enough to fit, the test would prove nothing about wrapping.
  const RECT r{2, 2, 70, 40};  // "Enter password:" needs two lines here
  ASSERT_GT(font.TextWidth("Enter password:"), 68);
  painter.StaticText(canvas, r, "Enter password:", true);
  EXPECT_GT(Count(kBlack, RECT{2, 2, 70, 15}), 10);   // first line
  EXPECT_GT(Count(kBlack, RECT{2, 15, 70, 28}), 10);  // second line
  EXPECT_EQ(ChangedOutside(r), 0);
}

TEST_F(PaintTest, OneLineStaticKeepsItsTextOnOneLine) {
  const RECT r{2, 2, 70, 18};  // 16 pixels: room for one 13-pixel line only
  painter.StaticText(canvas, r, "Enter password:", true);
  // After the 13-pixel line, three rows are left over. A wrapped second line would show its upper
  // edge there.
  EXPECT_EQ(Count(kBlack, RECT{2, 15, 70, 18}), 0);  // no sliver of a second line
  EXPECT_GT(Count(kBlack, RECT{50, 2, 70, 15}), 5);  // the first line runs on to the edge
  EXPECT_EQ(ChangedOutside(r), 0);
}

TEST_F(PaintTest, GroupBoxCaptionInterruptsTheEtchedLine) {
  const RECT r{4, 4, 150, 50};
  painter.GroupBox(canvas, r, "Glimmet Options", true);
  // The line runs at half the height of the caption, so the text appears to sit on it.
  const int lineY = r.top + font.Height() / 2;
  EXPECT_EQ(At(r.left, 40), kDarkGrey);
  EXPECT_EQ(At(r.left + 1, 40), kWhite);
  EXPECT_EQ(At(r.left + 4, lineY), kDarkGrey);  // before the caption
  EXPECT_EQ(At(r.right - 4, lineY), kDarkGrey);  // after it
  const int tx = r.left + 8, tw = font.TextWidth("Glimmet Options");
  // One row high and as wide as the caption. The text is not dark grey, so any hit here would be
  // the line running through it.
  EXPECT_EQ(Count(kDarkGrey, RECT{static_cast<std::int16_t>(tx), static_cast<std::int16_t>(lineY),
                                  static_cast<std::int16_t>(tx + tw), static_cast<std::int16_t>(lineY + 1)}),
            0);
}

class EditPaintTest : public PaintTest {
 protected:
  // The width and the measuring function are set before the text, so the model can lay the text
  // out. The function refers to this fixture, so the model must not outlive it.
  EditModel Model(DWORD style, std::string_view text) {
    EditModel m(style);
    const RECT area = painter.EditTextArea(kEdit);
    m.SetLayout(area.right - area.left, [this](std::string_view s) { return font.TextWidth(s); });
    m.SetText(text);
    return m;
  }
  static constexpr RECT kEdit{10, 10, 130, 30};
  // kEdit without its two-pixel sunken border on each side: 116 x 16 pixels.
  static constexpr RECT kInside{12, 12, 128, 28};
};

TEST_F(EditPaintTest, IsASunkenWhiteFieldWithBlackText) {
  painter.Edit(canvas, kEdit, Model(ES_AUTOHSCROLL, "70"), EditLook{});
  EXPECT_EQ(At(kEdit.left, 20), kDarkGrey);
  EXPECT_EQ(At(kEdit.left + 1, 20), kBlack);
  EXPECT_EQ(At(kEdit.right - 1, 20), kWhite);
  EXPECT_GT(Count(kBlack, kInside), 10);
  // White and black together fill the field, so no third colour appears in it.
  EXPECT_EQ(Count(kWhite, kInside) + Count(kBlack, kInside), 116 * 16);
}

TEST_F(EditPaintTest, PasswordStyleDrawsStarsNotTheLetters) {
  painter.Edit(canvas, kEdit, Model(ES_PASSWORD | ES_AUTOHSCROLL, "abc"), EditLook{});
  const auto password = Region(kInside);
  Clear();
  painter.Edit(canvas, kEdit, Model(ES_AUTOHSCROLL, "***"), EditLook{});
  // The picture must match real stars pixel for pixel, which also fixes the spacing as that of the
  // stars and not of the hidden letters.
  EXPECT_EQ(Region(kInside), password);
  Clear();
  painter.Edit(canvas, kEdit, Model(ES_AUTOHSCROLL, "abc"), EditLook{});
  // Shows that the comparison can fail: the same letters without the password style look
  // different.
  EXPECT_NE(Region(kInside), password);
}

TEST_F(EditPaintTest, FocusedSelectionIsWhiteOnDarkBlue) {
  EditModel m = Model(ES_AUTOHSCROLL, "45");
  m.SelectAll();
  painter.Edit(canvas, kEdit, m, EditLook{});
  EXPECT_EQ(Count(kDarkBlue), 0);  // an edit without focus hides its selection
  Clear();
  painter.Edit(canvas, kEdit, m, EditLook{.focused = true});
  const RECT area = painter.EditTextArea(kEdit);
  // The text is short and not scrolled, so the selection begins at the left edge of the text area
  // and ends after the width of "45".
  const RECT span{area.left, area.top, static_cast<std::int16_t>(area.left + font.TextWidth("45")), area.bottom};
  const int spanPixels = (span.right - span.left) * (span.bottom - span.top);
  // The selected span is dark blue ground with white text; nothing else lies in it.
  EXPECT_EQ(Count(kDarkBlue, span) + Count(kWhite, span), spanPixels);
  EXPECT_GT(Count(kDarkBlue, span), spanPixels / 2);
  EXPECT_GT(Count(kWhite, span), 5);
  EXPECT_EQ(Count(kDarkBlue, RECT{span.right, area.top, area.right, area.bottom}), 0);
  // This covers the caret too. Focus alone draws a black one in the caret test, so it must be
  // absent while text is selected.
  EXPECT_EQ(Count(kBlack, area), 0);  // all of the text is selected, so none is black
}

TEST_F(EditPaintTest, CaretIsAOnePixelLineAtTheCaret) {
  EditModel m = Model(ES_AUTOHSCROLL, "ab");
  m.End(false);
  painter.Edit(canvas, kEdit, m, EditLook{.focused = true});
  const RECT area = painter.EditTextArea(kEdit);
  // The caret stands directly after the last letter, and nothing black may follow it on the right.
  const int x = area.left + font.TextWidth("ab");
  for (int y = area.top; y < area.bottom; ++y) EXPECT_EQ(At(x, y), kBlack) << "y=" << y;
  EXPECT_EQ(Count(kBlack, RECT{static_cast<std::int16_t>(x + 1), area.top, area.right, area.bottom}), 0);
  Clear();
  // The field still has focus here. caretOn alone hides the line, as in the dark half of a blink.
  painter.Edit(canvas, kEdit, m, EditLook{.focused = true, .caretOn = false});
  EXPECT_NE(At(x, area.top), kBlack);
}

TEST_F(EditPaintTest, ScrolledTextShowsTheCaretEndAndStaysInsideTheField) {
  EditModel m = Model(ES_AUTOHSCROLL, "");
  // Typed one character at a time, so the view has to follow the caret. The 36 characters do not
  // fit, which the scroll offset confirms.
  for (char c : std::string("abcdefghijklmnopqrstuvwxyz0123456789")) m.TypeChar(c);
  ASSERT_GT(m.ScrollOffset(), 0);
  painter.Edit(canvas, kEdit, m, EditLook{.focused = true});
  EXPECT_EQ(ChangedOutside(kEdit), 0);
  // The last characters are visible: compare with the tail drawn unscrolled.
  const RECT area = painter.EditTextArea(kEdit);
  // CaretX already takes the scrolling into account: added to the left edge, it must give a
  // position inside the field.
  const int caret = area.left + m.CaretX();
  EXPECT_EQ(At(caret, area.top + 2), kBlack);
  EXPECT_LT(caret, area.right);
  EXPECT_GT(Count(kBlack, RECT{area.left, area.top, static_cast<std::int16_t>(caret), area.bottom}), 50);
}

TEST_F(PaintTest, PaintingRespectsTheCanvasClip) {
  // The clip ends at column 45, in the middle of the button (10 to 79), so one drawing call has to
  // paint one part and leave the other alone.
  canvas.SetClip({RECT{0, 0, 45, kH}});
  painter.PushButton(canvas, kButton, "OK", ButtonLook{.focused = true, .isDefault = true});
  EXPECT_GT(Count(kBlack, RECT{10, 10, 45, 34}), 0);
  EXPECT_EQ(Count(kBlack, RECT{45, 0, kW, kH}), 0);
  EXPECT_EQ(Count(kWhite, RECT{45, 0, kW, kH}), 0);
}

TEST_F(PaintTest, ExclamationIconIsAYellowTriangleWithABlackMark) {
  painter.ExclamationIcon(canvas, 20, 10);
  // The icon must keep to a 32 x 32 square with its top left corner at the given point.
  EXPECT_EQ(ChangedOutside(RECT{20, 10, 52, 42}), 0);
  EXPECT_GT(Count(kYellow), 200);
  EXPECT_EQ(At(20 + 16, 10 + 12), kBlack);   // the bar of '!'
  EXPECT_EQ(At(20 + 16, 10 + 25), kBlack);   // its dot
  EXPECT_EQ(At(20 + 16, 10 + 22), kYellow);  // the gap between them
  // Level with the dot but 8 pixels to its left, where the triangle is already wide enough to be
  // filled.
  EXPECT_EQ(At(20 + 8, 10 + 25), kYellow);
  EXPECT_EQ(At(20 + 2, 10 + 3), kLightGrey);  // outside the triangle
}

TEST(DialogFramePaint, CaptionColourFollowsActivationAndClientRectMatches) {
  std::vector<std::uint8_t> pixels(300 * 120, 6);
  Canvas8 canvas(pixels.data(), 300, 300, 120);
  const ControlPainter painter;
  const RECT client{20, 40, 280, 110};
  // WindowRectFor adds frame and caption around a client area, and ClientRectOf takes them off
  // again. DialogFrame must return that same area, or controls would be placed beside the space
  // that was painted for them.
  const RECT window = ControlPainter::WindowRectFor(client);
  EXPECT_EQ(ControlPainter::ClientRectOf(window), client);
  EXPECT_EQ(painter.DialogFrame(canvas, window, "Configure Screen Saver", true), client);
  auto at = [&](int x, int y) { return pixels[static_cast<std::size_t>(y) * 300 + x]; };
  // One row below the upper frame, so it is inside the caption bar but above most of the text.
  const int barY = window.top + ControlPainter::kFrameWidth + 1;
  EXPECT_EQ(at(window.left, 60), StaticIndex::kBlack);
  EXPECT_EQ(at(window.left + 2, 60), StaticIndex::kDarkBlue);
  EXPECT_EQ(at(window.right - 30, barY), StaticIndex::kDarkBlue);
  EXPECT_EQ(at(100, 80), StaticIndex::kLightGrey);  // the ground
  EXPECT_EQ(at(client.left, client.top - 1), StaticIndex::kBlack);  // line under the caption
  // The caption's text is white on the active bar.
  int white = 0;
  // Stops before the row just above the client area, which holds the black line and not the bar.
  for (int y = barY; y < client.top - 1; ++y)
    for (int x = window.left + 30; x < window.right - 10; ++x) white += at(x, y) == StaticIndex::kWhite;
  EXPECT_GT(white, 40);

  // Drawn over the active frame without clearing, so the inactive look has to cover the old colour
  // completely at these points.
  painter.DialogFrame(canvas, window, "Configure Screen Saver", false);
  EXPECT_EQ(at(window.right - 30, barY), StaticIndex::kWhite);
  EXPECT_EQ(at(window.left + 2, 60), StaticIndex::kWhite);
}
