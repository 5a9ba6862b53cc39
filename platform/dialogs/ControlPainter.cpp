/*
 * Draws dialog frames and controls into an 8-bit canvas with palette indices. Each method paints
 * backgrounds and edges on the canvas it is given, then draws text through a copy made by
 * ClippedTo, so that long text stays inside its control. Labels pass through ParseMnemonic first,
 * and widths are measured on the parsed text. The painter keeps no control state: checked,
 * pressed, focused and similar flags come in with each call. Rectangles exclude their right and
 * bottom edges throughout.
 */
#include "platform/dialogs/ControlPainter.h"

#include <algorithm>
#include <array>
#include <limits>
#include <string>

#include "platform/Canvas.h"
#include "platform/dialogs/EditModel.h"
#include "platform/dialogs/Font.h"
#include "platform/dialogs/Mnemonic.h"
#include "platform/dialogs/TextLayout.h"

using namespace StaticIndex;

namespace {

constexpr int kSysMenuWidth = 18;
constexpr int kEditBorder = 2;
constexpr int kEditMargin = 2;
constexpr int kLabelGap = 3;  // between a check mark and its text

// RECT has 16-bit fields, so sums computed as int are narrowed here in one place.
RECT Rect(int l, int t, int r, int b) {
  return RECT{static_cast<std::int16_t>(l), static_cast<std::int16_t>(t), static_cast<std::int16_t>(r),
              static_cast<std::int16_t>(b)};
}

RECT Inset(const RECT& r, int d) { return Rect(r.left + d, r.top + d, r.right - d, r.bottom - d); }

int Width(const RECT& r) { return r.right - r.left; }
int Height(const RECT& r) { return r.bottom - r.top; }

// The right and bottom edges are exclusive, so the last lines lie at r.right - 1 and r.bottom - 1.
// An empty or inverted rectangle, which Inset can produce from a small one, draws nothing.
void Frame(Canvas8& c, const RECT& r, std::uint8_t index) {
  if (r.right <= r.left || r.bottom <= r.top) return;
  c.HLine(r.left, r.right, r.top, index);
  c.HLine(r.left, r.right, r.bottom - 1, index);
  c.VLine(r.left, r.top, r.bottom, index);
  c.VLine(r.right - 1, r.top, r.bottom, index);
}

// Light edges on the top and left, dark ones on the bottom and right, each `depth` pixels thick.
void Bevel(Canvas8& c, RECT r, std::uint8_t light, int lightDepth, std::uint8_t dark, int darkDepth) {
  // The light lines stop one pixel short of the right and bottom ends, which leaves the top right
  // and bottom left corners to the dark edge.
  for (int i = 0; i < darkDepth; ++i) {
    c.HLine(r.left + i, r.right - i, r.bottom - 1 - i, dark);
    c.VLine(r.right - 1 - i, r.top + i, r.bottom - i, dark);
  }
  for (int i = 0; i < lightDepth; ++i) {
    c.HLine(r.left + i, r.right - 1 - i, r.top + i, light);
    c.VLine(r.left + i, r.top + i, r.bottom - 1 - i, light);
  }
}

// A copy of the canvas that draws only inside r (drawing coordinates) and its existing clip.
Canvas8 ClippedTo(const Canvas8& canvas, const RECT& r) {
  // The canvas keeps its clip with the origin already added, so r is shifted the same way before
  // the two are intersected.
  const RECT b = Rect(r.left + canvas.OriginX(), r.top + canvas.OriginY(), r.right + canvas.OriginX(),
                      r.bottom + canvas.OriginY());
  std::vector<RECT> clip;
  // An empty clip list means no limit at all, so here r alone becomes the clip.
  if (canvas.Clip().empty()) {
    clip.push_back(b);
  } else {
    for (const RECT& c : canvas.Clip()) {
      const RECT i = Rect(std::max(c.left, b.left), std::max(c.top, b.top), std::min(c.right, b.right),
                          std::min(c.bottom, b.bottom));
      if (i.left < i.right && i.top < i.bottom) clip.push_back(i);
    }
  }
  if (clip.empty()) clip.push_back(RECT{});  // nothing visible: an empty rectangle admits no pixel
  Canvas8 out = canvas;
  out.SetClip(std::move(clip));
  return out;
}

std::uint8_t TextIndex(bool enabled) { return enabled ? kBlack : kDarkGrey; }

// Round marks drawn from pictures: 'X' outline, 'W' white inside, 'D' the dot of a selected button.
constexpr std::array<std::string_view, ControlPainter::kRadioSize> kRadioPicture = {
    "....XXXX....",  //
    "..XXWWWWXX..",  //
    ".XWWWWWWWWX.",  //
    ".XWWWWWWWWX.",  //
    "XWWWWDDWWWWX",  //
    "XWWWDDDDWWWX",  //
    "XWWWDDDDWWWX",  //
    "XWWWWDDWWWWX",  //
    ".XWWWWWWWWX.",  //
    ".XWWWWWWWWX.",  //
    "..XXWWWWXX..",  //
    "....XXXX....",  //
};

}  // namespace

ControlPainter::ControlPainter() : ControlPainter(Font::Dialog(), Font::DialogBold()) {}

RECT ControlPainter::ClientRectOf(const RECT& w) {
  return Rect(w.left + kFrameWidth, w.top + kFrameWidth + kCaptionHeight, w.right - kFrameWidth,
              w.bottom - kFrameWidth);
}

// The exact inverse of ClientRectOf; the caption counts at the top only.
RECT ControlPainter::WindowRectFor(const RECT& c) {
  return Rect(c.left - kFrameWidth, c.top - kFrameWidth - kCaptionHeight, c.right + kFrameWidth,
              c.bottom + kFrameWidth);
}

// Centres one line of text in the field. With a height of 20 and a 13-pixel font, 16 pixels remain
// inside the borders and the text starts at r.top + 2 + 1. A font taller than the field starts
// right below the border, and a field too narrow for its margins gives an area of width zero,
// never a negative one.
RECT ControlPainter::EditTextArea(const RECT& r) const {
  const int inset = kEditBorder + kEditMargin;
  const int inner = Height(r) - 2 * kEditBorder;
  const int top = r.top + kEditBorder + std::max(0, (inner - m_font->Height()) / 2);
  return Rect(r.left + inset, top, std::max(r.left + inset, r.right - inset), top + m_font->Height());
}

void ControlPainter::Ground(Canvas8& canvas, const RECT& r) const { canvas.FillRect(r, kLightGrey); }

RECT ControlPainter::DialogFrame(Canvas8& canvas, const RECT& w, std::string_view caption, bool active) const {
  const std::uint8_t band = active ? kDarkBlue : kWhite;
  Frame(canvas, w, kBlack);
  // The coloured rings lie between the black outer line and the black line at kFrameWidth - 1.
  for (int i = 1; i < kFrameWidth - 1; ++i) Frame(canvas, Inset(w, i), band);
  const RECT inner = Inset(w, kFrameWidth - 1);
  Frame(canvas, inner, kBlack);

  // Caption bar with the system-menu box at its left.
  const int barTop = w.top + kFrameWidth, barBottom = barTop + kCaptionHeight - 1;
  // The bar ends one row before the caption height is used up; that last row takes the black line
  // that separates it from the client area.
  const RECT bar = Rect(w.left + kFrameWidth, barTop, w.right - kFrameWidth, barBottom);
  canvas.FillRect(bar, band);
  canvas.HLine(bar.left, bar.right, barBottom, kBlack);
  const RECT box = Rect(bar.left, bar.top, bar.left + kSysMenuWidth, bar.bottom);
  canvas.FillRect(box, kLightGrey);
  canvas.VLine(box.right, box.top, box.bottom, kBlack);
  // The box's bar: a white key with a black outline and a dark grey shadow.
  const int keyTop = box.top + (Height(box) - 3) / 2;
  const RECT key = Rect(box.left + 3, keyTop, box.right - 3, keyTop + 3);
  // The shadow goes first, one pixel down and right, so the key covers all of it but the lower
  // right edge.
  canvas.FillRect(Rect(key.left + 1, key.top + 1, key.right + 1, key.bottom + 1), kDarkGrey);
  canvas.FillRect(key, kWhite);
  Frame(canvas, key, kBlack);

  const RECT title = Rect(box.right + 1, bar.top, bar.right, bar.bottom);
  Canvas8 clipped = ClippedTo(canvas, title);
  const int tw = m_captionFont->TextWidth(caption);
  // A caption wider than the bar starts at the left edge and is cut on the right, instead of
  // losing both ends.
  const int tx = title.left + std::max(0, (Width(title) - tw) / 2);
  const int ty = title.top + (Height(title) - m_captionFont->Height()) / 2;
  m_captionFont->DrawText(clipped, tx, ty, caption, active ? kWhite : kBlack);

  const RECT client = ClientRectOf(w);
  Ground(canvas, client);
  return client;
}

void ControlPainter::FocusRect(Canvas8& canvas, const RECT& r) const {
  // Every other pixel along the edge, as the platform's dotted focus rectangle.
  for (int x = r.left; x < r.right; ++x) {
    if ((x - r.left) % 2 == 0) {
      canvas.SetPixel(x, r.top, kBlack);
      canvas.SetPixel(x, r.bottom - 1, kBlack);
    }
  }
  for (int y = r.top; y < r.bottom; ++y) {
    if ((y - r.top) % 2 == 0) {
      canvas.SetPixel(r.left, y, kBlack);
      canvas.SetPixel(r.right - 1, y, kBlack);
    }
  }
}

void ControlPainter::PushButton(Canvas8& canvas, const RECT& r, std::string_view label, const ButtonLook& look) const {
  // Smaller rectangles have no room for border and bevel.
  if (Width(r) < 4 || Height(r) < 4) return;
  canvas.FillRect(Inset(r, 1), kLightGrey);
  // Black border with its corner pixels left out, for the rounded look.
  canvas.HLine(r.left + 1, r.right - 1, r.top, kBlack);
  canvas.HLine(r.left + 1, r.right - 1, r.bottom - 1, kBlack);
  canvas.VLine(r.left, r.top + 1, r.bottom - 1, kBlack);
  canvas.VLine(r.right - 1, r.top + 1, r.bottom - 1, kBlack);
  int border = 1;
  if (look.isDefault) {
    // The second black ring moves the face and its bevel one pixel inwards.
    Frame(canvas, Inset(r, 1), kBlack);
    border = 2;
  }
  const RECT face = Inset(r, border);
  int shift = 0;
  if (look.pressed) {
    // A pressed button has a single dark line above and to the left, and its label moves one pixel
    // down and right.
    Bevel(canvas, face, kDarkGrey, 1, kLightGrey, 0);
    shift = 1;
  } else {
    Bevel(canvas, face, kWhite, 1, kDarkGrey, 2);
  }

  const MnemonicText text = ParseMnemonic(label);
  const int tw = m_font->TextWidth(text.text), th = m_font->Height();
  // The label is centred in the whole button, not in the face, so becoming the default does not
  // move it. A 21-pixel text in a 50-pixel button starts at 14.
  const int tx = r.left + (Width(r) - tw) / 2 + shift;
  const int ty = r.top + (Height(r) - th) / 2 + shift;
  Canvas8 clipped = ClippedTo(canvas, Inset(face, 1));
  m_font->DrawLabel(clipped, tx, ty, text, TextIndex(look.enabled));
  if (look.focused) FocusRect(clipped, Rect(tx - 2, ty, tx + tw + 2, ty + th));
}

// Shared by CheckBox and RadioButton, which draw their mark first and pass the place where the
// text starts.
void ControlPainter::SideLabel(Canvas8& canvas, const RECT& r, int textLeft, std::string_view label,
                               const ControlLook& look) const {
  const MnemonicText text = ParseMnemonic(label);
  const int th = m_font->Height();
  const int ty = r.top + (Height(r) - th) / 2;
  Canvas8 clipped = ClippedTo(canvas, r);
  m_font->DrawLabel(clipped, textLeft, ty, text, TextIndex(look.enabled));
  if (look.focused) {
    const int tw = m_font->TextWidth(text.text);
    // The right side is limited to r.right, because the clip would otherwise cut off the dotted
    // line behind a long label.
    FocusRect(clipped, Rect(textLeft - 1, ty, std::min<int>(textLeft + tw + 1, r.right), ty + th));
  }
}

void ControlPainter::CheckBox(Canvas8& canvas, const RECT& r, std::string_view label, bool checked,
                              const ControlLook& look) const {
  canvas.FillRect(r, kLightGrey);
  const int s = kCheckBoxSize;
  const int by = r.top + (Height(r) - s) / 2;
  const RECT box = Rect(r.left, by, r.left + s, by + s);
  const std::uint8_t ink = TextIndex(look.enabled);
  canvas.FillRect(Inset(box, 1), kWhite);
  Frame(canvas, box, ink);
  if (checked) {
    // An X from corner to corner of the white inside.
    for (int i = 0; i < s - 2; ++i) {
      canvas.SetPixel(box.left + 1 + i, box.top + 1 + i, ink);
      // box.right is exclusive and box.right - 1 is the outline, so the mirrored stroke starts at
      // box.right - 2.
      canvas.SetPixel(box.right - 2 - i, box.top + 1 + i, ink);
    }
  }
  SideLabel(canvas, r, box.right + kLabelGap, label, look);
}

void ControlPainter::RadioButton(Canvas8& canvas, const RECT& r, std::string_view label, bool selected,
                                 const ControlLook& look) const {
  canvas.FillRect(r, kLightGrey);
  const int s = kRadioSize;
  const int by = r.top + (Height(r) - s) / 2;
  const std::uint8_t ink = TextIndex(look.enabled);
  for (int y = 0; y < s; ++y) {
    for (int x = 0; x < s; ++x) {
      const char cell = kRadioPicture[y][x];
      if (cell == '.') continue;
      // Without a selection the dot's cells are painted white like the rest of the inside.
      const bool dark = cell == 'X' || (cell == 'D' && selected);
      canvas.SetPixel(r.left + x, by + y, dark ? ink : kWhite);
    }
  }
  SideLabel(canvas, r, r.left + s + kLabelGap, label, look);
}

void ControlPainter::GroupBox(Canvas8& canvas, const RECT& r, std::string_view label, bool enabled) const {
  const int th = m_font->Height();
  // The top line runs through the middle of the label's height, so the frame starts below r.top.
  const int lineY = r.top + th / 2;
  // Etched: a dark grey line with a white one beside it.
  Frame(canvas, Rect(r.left + 1, lineY + 1, r.right, r.bottom), kWhite);
  // Drawn after the white frame and one pixel up and left of it, so dark grey wins where the two
  // cross.
  Frame(canvas, Rect(r.left, lineY, r.right - 1, r.bottom - 1), kDarkGrey);
  const MnemonicText text = ParseMnemonic(label);
  if (text.text.empty()) return;
  const int tx = r.left + 8;
  const int tw = m_font->TextWidth(text.text);
  Canvas8 clipped = ClippedTo(canvas, Rect(r.left + 2, r.top, r.right - 2, r.top + th));
  // Blanks the line behind the label with two pixels to spare on each side; it has to come before
  // the text.
  clipped.FillRect(Rect(tx - 2, r.top, tx + tw + 2, r.top + th), kLightGrey);
  m_font->DrawLabel(clipped, tx, r.top, text, TextIndex(enabled));
}

void ControlPainter::StaticText(Canvas8& canvas, const RECT& r, std::string_view label, bool enabled) const {
  canvas.FillRect(r, kLightGrey);
  const MnemonicText text = ParseMnemonic(label);
  Canvas8 clipped = ClippedTo(canvas, r);
  const std::uint8_t ink = TextIndex(enabled);
  // A rectangle too low for a second line keeps its text on one line, cut at
  // the right edge, rather than showing a sliver of the next one.
  const bool wraps = Height(r) >= 2 * m_font->Height();
  const auto lines = wraps ? WrapLines(*m_font, text.text, Width(r))
                           : WrapLines(*m_font, text.text, std::numeric_limits<int>::max());
  int y = r.top;
  for (const TextLine& line : lines) {
    // Lines that would start below the rectangle are skipped; one that starts inside is cut by the
    // clip.
    if (y >= r.bottom) break;
    const std::string_view piece = std::string_view(text.text).substr(line.begin, line.end - line.begin);
    m_font->DrawText(clipped, r.left, y, piece, ink);
    for (const std::size_t pos : text.underlined) {
      // Underline positions count from the start of the whole text, so they are made relative to
      // the line: position 12 in a line that begins at 10 becomes 2.
      if (pos >= line.begin && pos < line.end) m_font->Underline(clipped, r.left, y, piece, pos - line.begin, ink);
    }
    y += m_font->Height();
  }
}

void ControlPainter::Edit(Canvas8& canvas, const RECT& r, const EditModel& model, const EditLook& look) const {
  if (Width(r) < 2 * kEditBorder || Height(r) < 2 * kEditBorder) return;
  // Sunken field: the outer edge dark above and left, light below and right; black within.
  Bevel(canvas, r, kDarkGrey, 1, kWhite, 1);
  Bevel(canvas, Inset(r, 1), kBlack, 1, kLightGrey, 1);
  const RECT inside = Inset(r, kEditBorder);
  canvas.FillRect(inside, kWhite);

  const RECT area = EditTextArea(r);
  // The clip reaches one pixel beyond the text area on both sides, so scrolled text runs slightly
  // into the margin but not up to the border.
  Canvas8 clipped = ClippedTo(canvas, Rect(inside.left + 1, inside.top, inside.right - 1, inside.bottom));
  const std::string shown = model.DisplayText();
  const int x = area.left - model.ScrollOffset();
  m_font->DrawText(clipped, x, area.top, shown, TextIndex(look.enabled));

  // Without the focus neither selection nor caret is shown.
  if (!look.focused) return;
  // These offsets are applied to the displayed text, so DisplayText and Selection must count
  // characters alike.
  const auto [first, last] = model.Selection();
  if (first != last) {
    const std::string_view view(shown);
    // The width of the text before the selection gives its left edge; the selected part is then
    // drawn a second time, in white on dark blue.
    const int x0 = x + m_font->TextWidth(view.substr(0, first));
    const std::string_view selected = view.substr(first, last - first);
    clipped.FillRect(Rect(x0, area.top, x0 + m_font->TextWidth(selected), area.bottom), kDarkBlue);
    m_font->DrawText(clipped, x0, area.top, selected, kWhite);
  } else if (look.caretOn) {
    // CaretX is added to area.left and not to the scrolled x, so it must already allow for the
    // scroll offset.
    clipped.VLine(area.left + model.CaretX(), area.top, area.bottom, kBlack);
  }
}

// All pixels lie at offsets 1 to 30 from x and y in both directions, so the icon fits a 32 by 32
// square.
void ControlPainter::ExclamationIcon(Canvas8& canvas, int x, int y) const {
  // A yellow warning triangle, apex at the top, with a black outline and '!'.
  constexpr int kTop = 1, kBase = 29;
  for (int row = kTop; row <= kBase; ++row) {
    // Halfway down, at row 15, half is 1 + 14 * 14 / 28 = 8, and the row covers offsets 8 to 23.
    const int half = 1 + (row - kTop) * 14 / (kBase - kTop);  // 1 at the apex, 15 at the base
    const int l = 16 - half, r = 16 + half;                     // [l, r)
    if (row == kTop || row == kBase) {
      canvas.HLine(x + l, x + r, y + row, kBlack);
      continue;
    }
    canvas.HLine(x + l, x + r, y + row, kYellow);
    canvas.SetPixel(x + l, y + row, kBlack);
    canvas.SetPixel(x + r - 1, y + row, kBlack);
    // A dark grey shadow to the lower right, as the platform's icons have.
    canvas.SetPixel(x + r, y + row, kDarkGrey);
  }
  // The base's shadow, one row lower and one pixel to the right.
  canvas.HLine(x + 2, x + 31, y + kBase + 1, kDarkGrey);
  // The '!': a bar narrowing downwards and a square dot.
  for (int row = 9; row <= 20; ++row) {
    // Rows 9 to 16 are four pixels wide and rows 17 to 20 two, both centred on offset 16.
    const int w = row < 17 ? 4 : 2;
    canvas.HLine(x + 16 - w / 2, x + 16 + w / 2, y + row, kBlack);
  }
  canvas.FillRect(Rect(x + 14, y + 23, x + 18, y + 27), kBlack);
}
