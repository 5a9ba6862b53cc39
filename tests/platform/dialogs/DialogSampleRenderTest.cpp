// Renders the configuration dialog, a password prompt and a message box the
// way the dialog machinery will lay them out, writes the picture to the build
// folder for a person to look at, and checks what can be checked by pixel.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PngWriter.h"
#include "platform/Canvas.h"
#include "platform/dialogs/ControlPainter.h"
#include "platform/dialogs/DialogUnits.h"
#include "platform/dialogs/EditModel.h"
#include "platform/dialogs/Font.h"

namespace {

enum class Kind { Push, DefPush, Check, Radio, Group, Static, Edit };

// One control of a sample dialog. The lists below fill it by position and leave out trailing
// flags, so a new field belongs at the end with a default.
struct SampleItem {
  Kind kind;
  std::string text;
  // Position and size in dialog units, not pixels; PaintDialog converts them.
  int x, y, cx, cy;
  // Buttons hand it over as the last ButtonLook value and check boxes and radio buttons as their
  // mark; the group, static and edit branches do not read it.
  bool on = false;  // ticked, selected, focused edit
  bool enabled = true;
  // For an edit this also selects the whole text before it is painted.
  bool focused = false;
};

// An 8-bit picture with one palette index per pixel, shared by the dialogs painted on it. It
// starts filled with index 6, which the PNG palette shows as teal (0, 128, 128), so the dialogs
// stand out from the ground.
class SampleScreen {
 public:
  SampleScreen(int w, int h) : m_pixels(static_cast<std::size_t>(w) * h, 6), m_w(w), m_h(h) {}
  // The canvas draws straight into m_pixels, so it must not outlive this screen. Moving the origin
  // lets the caller paint with client coordinates: (0, 0) lands at (x, y).
  Canvas8 CanvasAt(int x, int y) {
    Canvas8 c(m_pixels.data(), m_w, m_w, m_h);
    c.SetOrigin(x, y);
    return c;
  }
  // Rows are stored without padding, so the pitch equals the width. False means the file could not
  // be written.
  bool Write(const std::string& name) const {
    return WriteStaticColourPng(std::string(ZUMBLY_BINARY_DIR) + "/" + name, m_pixels.data(), m_w, m_w, m_h);
  }
  std::uint8_t At(int x, int y) const { return m_pixels[static_cast<std::size_t>(y) * m_w + x]; }

 private:
  std::vector<std::uint8_t> m_pixels;
  int m_w, m_h;
};

// Paints a dialog whose client area's top-left lands at (x, y) of the screen.
void PaintDialog(SampleScreen& screen, int x, int y, const std::string& caption, int cx, int cy,
                 const std::vector<SampleItem>& items, bool active = true) {
  const ControlPainter painter;
  // The units come from the same font that the painter draws with, so the control sizes follow the
  // text inside them.
  const DialogUnits units(BaseUnitsOf(painter.TextFont()));
  Canvas8 canvas = screen.CanvasAt(x, y);
  // The client area starts at the canvas origin, so the frame and caption reach above and to the
  // left of it; the x and y passed in must leave room for them. Braces reject an implicit
  // narrowing from int, hence the casts.
  const RECT client{0, 0, static_cast<std::int16_t>(units.ToPixelsX(cx)), static_cast<std::int16_t>(units.ToPixelsY(cy))};
  painter.DialogFrame(canvas, ControlPainter::WindowRectFor(client), caption, active);
  // Items are painted in list order after the frame, so where two overlap the later one ends up on
  // top.
  for (const SampleItem& item : items) {
    const RECT r = units.ToPixels(item.x, item.y, item.cx, item.cy);
    switch (item.kind) {
      case Kind::Push:
      case Kind::DefPush:
        painter.PushButton(canvas, r, item.text,
                           ButtonLook{item.enabled, item.focused, item.kind == Kind::DefPush, item.on});
        break;
      case Kind::Check: painter.CheckBox(canvas, r, item.text, item.on, ControlLook{item.enabled, item.focused}); break;
      case Kind::Radio:
        painter.RadioButton(canvas, r, item.text, item.on, ControlLook{item.enabled, item.focused});
        break;
      case Kind::Group: painter.GroupBox(canvas, r, item.text, item.enabled); break;
      case Kind::Static: painter.StaticText(canvas, r, item.text, item.enabled); break;
      case Kind::Edit: {
        // A leading star in the sample text marks a password field and is not part of the content:
        // "*secret" gives a password edit holding "secret", and "*" alone an empty one.
        const bool password = item.text.starts_with("*");
        EditModel model(password ? ES_PASSWORD | ES_AUTOHSCROLL : ES_AUTOHSCROLL);
        const Font& font = painter.TextFont();
        // The model measures with the font that the painter draws with, so its scrolling matches
        // the picture. The lambda keeps a reference to the font, which the painter provides for
        // longer than the model lives.
        model.SetLayout(painter.EditTextArea(r).right - painter.EditTextArea(r).left,
                        [&font](std::string_view s) { return font.TextWidth(s); });
        model.SetText(password ? item.text.substr(1) : item.text);
        // This has to follow SetText, which clears the selection.
        if (item.focused) model.SelectAll();
        painter.Edit(canvas, r, model, EditLook{item.enabled, item.focused});
        break;
      }
    }
  }
}

const std::vector<SampleItem> kConfigItems = {
    {Kind::Group, "Password Options", 7, 9, 160, 30},
    {Kind::Check, "&Password Protected", 14, 22, 78, 10},
    {Kind::Push, "&Set Password", 96, 17, 66, 16, false, false},
    {Kind::Group, "Starfield Options", 7, 56, 160, 49},
    {Kind::Check, "S&ound", 72, 45, 32, 10, true},
    {Kind::Static, "Max speed", 17, 69, 38, 8},
    {Kind::Radio, "&Normal", 58, 69, 34, 10, true},
    {Kind::Radio, "&Fast", 95, 69, 25, 10},
    {Kind::Radio, "F&astest", 125, 67, 37, 15},
    {Kind::Static, "Number of moving stars (20 - 90)", 17, 89, 108, 10},
    {Kind::Edit, "70", 128, 87, 16, 12, false, true, true},
    {Kind::Group, "Glimmet Options", 7, 112, 160, 32},
    {Kind::Static, "Number of glimmets", 13, 125, 59, 9},
    {Kind::Radio, "8", 72, 125, 20, 12, true},
    {Kind::Radio, "16", 106, 126, 18, 10},
    {Kind::Radio, "32", 139, 125, 17, 12},
    {Kind::Group, "Animation Options", 7, 147, 160, 27},
    {Kind::Edit, "1", 94, 156, 16, 12},
    {Kind::Static, "Animation delay (1-100)", 12, 159, 78, 8},
    {Kind::Static, "milliseconds", 113, 158, 40, 11},
    {Kind::DefPush, "OK", 7, 184, 46, 16},
    {Kind::Push, "About", 64, 184, 46, 16},
    {Kind::Push, "Cancel", 121, 184, 46, 16},
};

const std::vector<SampleItem> kPromptItems = {
    {Kind::Edit, "*secret", 63, 16, 80, 12},
    {Kind::DefPush, "OK", 6, 41, 40, 14, false, true, true},
    {Kind::Push, "Cancel", 101, 41, 40, 14},
    {Kind::Static, "Enter password:", 7, 17, 56, 24},
};

// The first edit and its label are disabled, and the test paints this dialog inactive, so the
// picture also covers the disabled look and the inactive caption.
const std::vector<SampleItem> kChangeItems = {
    {Kind::Edit, "*", 96, 8, 80, 14, false, false},
    {Kind::Static, "&Old Password:", 8, 8, 80, 14, false, false},
    {Kind::Static, "&New Password:", 7, 32, 80, 14},
    {Kind::Edit, "*abc", 95, 30, 80, 14},
    {Kind::Static, "&Retype New Password:", 7, 52, 80, 14},
    {Kind::Edit, "*ab", 94, 52, 80, 14},
    {Kind::DefPush, "OK", 6, 73, 40, 14},
    {Kind::Push, "Cancel", 138, 74, 40, 14, true},
};

}  // namespace

// Two caption pixels and the success of the write are checked here; the rest of the picture is
// left to the eye.
TEST(DialogSampleRender, WritesTheSampleDialogsAsPng) {
  SampleScreen screen(840, 420);
  PaintDialog(screen, 12, 30, "Configure Screen Saver", 174, 207, kConfigItems);
  PaintDialog(screen, 300, 30, "Password please", 151, 63, kPromptItems);
  PaintDialog(screen, 560, 30, "Change Password", 187, 95, kChangeItems, false);

  // A message box: icon and text beside it, one OK button.
  const ControlPainter painter;
  Canvas8 box = screen.CanvasAt(300, 220);
  // The message box is laid out directly in pixels, without DialogUnits: a client area of 300 by
  // 90.
  const RECT client{0, 0, 300, 90};
  painter.DialogFrame(box, ControlPainter::WindowRectFor(client), "Screen Saver", true);
  painter.ExclamationIcon(box, 16, 14);
  painter.StaticText(box, RECT{64, 16, 288, 50}, "Please enter an integer between 20 and 90.", true);
  painter.PushButton(box, RECT{118, 58, 182, 82}, "OK", ButtonLook{true, true, true, false});

  ASSERT_TRUE(screen.Write("dialog-sample.png"));
  // The configuration dialog's active caption is dark blue; the inactive one is white.
  EXPECT_EQ(screen.At(150, 30 - ControlPainter::kCaptionHeight + 2), StaticIndex::kDarkBlue);
  // The client area starts at row 30 with the caption above it, so this row lies two pixels below
  // the caption's top edge. Column 700 falls in the third dialog, painted with active set to
  // false.
  EXPECT_EQ(screen.At(700, 30 - ControlPainter::kCaptionHeight + 2), StaticIndex::kWhite);
}
