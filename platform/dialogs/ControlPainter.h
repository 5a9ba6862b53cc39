// Paints dialog frames and controls in the look of Windows 3.1 dialogs on an
// 8-bit canvas, with palette indices of the 20 static colours (which the
// hardware palette keeps at fixed places). All rectangles are in the
// canvas's drawing coordinates, right and bottom exclusive. The painter keeps
// no state of its own: each call draws one control as it is now.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/WinTypes.h"

class Canvas8;
class EditModel;
class Font;

// Palette indices of the static colours the dialogs use.
namespace StaticIndex {
inline constexpr std::uint8_t kBlack = 0;
inline constexpr std::uint8_t kDarkBlue = 4;
inline constexpr std::uint8_t kLightGrey = 7;
inline constexpr std::uint8_t kDarkGrey = 248;
inline constexpr std::uint8_t kYellow = 251;
inline constexpr std::uint8_t kWhite = 255;
}  // namespace StaticIndex

struct ControlLook {
  bool enabled = true;
  bool focused = false;
};

struct ButtonLook {
  bool enabled = true;
  bool focused = false;
  bool isDefault = false;  // the thicker black border of the button Enter presses
  bool pressed = false;
};

struct EditLook {
  bool enabled = true;
  bool focused = false;   // selection and caret are shown only in the focused edit
  bool caretOn = true;    // the blink phase of the caret
};

class ControlPainter {
 public:
  // Frame of a dialog with caption and system menu: black outline, a band of
  // the caption colour, black inner line; the caption bar under the top band.
  static constexpr int kFrameWidth = 5;
  static constexpr int kCaptionHeight = 19;  // bar and the black line under it
  static constexpr int kIconSize = 32;
  static constexpr int kCheckBoxSize = 13;
  static constexpr int kRadioSize = 12;

  // Uses the shared dialog fonts (regular for controls, bold for captions).
  ControlPainter();
  ControlPainter(const Font& text, const Font& caption) : m_font(&text), m_captionFont(&caption) {}

  const Font& TextFont() const { return *m_font; }

  // The client area of a dialog window rectangle and the window rectangle of a client area.
  static RECT ClientRectOf(const RECT& window);
  static RECT WindowRectFor(const RECT& client);
  // Where an edit control's text goes: inside its sunken border and margins.
  // Its width is the one to give EditModel::SetLayout.
  RECT EditTextArea(const RECT& control) const;

  // Frame, caption bar, system-menu box and the light grey ground; returns the client rectangle.
  RECT DialogFrame(Canvas8& canvas, const RECT& window, std::string_view caption, bool active) const;
  void Ground(Canvas8& canvas, const RECT& r) const;

  void PushButton(Canvas8& canvas, const RECT& r, std::string_view label, const ButtonLook& look) const;
  void CheckBox(Canvas8& canvas, const RECT& r, std::string_view label, bool checked, const ControlLook& look) const;
  void RadioButton(Canvas8& canvas, const RECT& r, std::string_view label, bool selected,
                   const ControlLook& look) const;
  void GroupBox(Canvas8& canvas, const RECT& r, std::string_view label, bool enabled) const;
  // Left aligned, '&' mnemonics underlined; broken into lines at word
  // boundaries when r is at least two lines high, else one line cut at r's edge.
  void StaticText(Canvas8& canvas, const RECT& r, std::string_view label, bool enabled) const;
  void Edit(Canvas8& canvas, const RECT& r, const EditModel& model, const EditLook& look) const;
  // The 32 x 32 message-box exclamation icon with its top-left at (x, y).
  void ExclamationIcon(Canvas8& canvas, int x, int y) const;

 private:
  // Label of a check box or radio button beside its mark, with focus mark.
  void SideLabel(Canvas8& canvas, const RECT& r, int textLeft, std::string_view label, const ControlLook& look) const;
  void FocusRect(Canvas8& canvas, const RECT& r) const;

  const Font* m_font;
  const Font* m_captionFont;
};
