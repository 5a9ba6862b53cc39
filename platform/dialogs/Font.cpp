/*
 * Renders a table of glyphs from a source at construction, then measures and draws text by looking
 * up each byte in it. Widths are sums of glyph advances, and drawing moves its pen by the same
 * advances, so measured and drawn text agree.
 */
#include "platform/dialogs/Font.h"

#include "platform/Canvas.h"
#include "platform/dialogs/Mnemonic.h"

#include <utility>

Font::Font(const GlyphSource& source) : m_ascent(source.Ascent()), m_descent(source.Descent()) {
  for (int code = 0; code < 256; ++code) {
    // Skipped codes, like those the source can't render, keep an empty glyph with advance 0.
    if (code < 0x20 || code == 0x7F) continue;  // control codes draw nothing
    GlyphBitmap glyph;
    if (source.Render(Cp1252ToUnicode(static_cast<unsigned char>(code)), glyph)) m_glyphs[code] = std::move(glyph);
  }
  const int letters = TextWidth("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
  // Works on the width per letter pair, so the table must be filled first. A total of 338 gives 13
  // per pair and (13 + 1) / 2 = 7.
  m_averageWidth = (letters / 26 + 1) / 2;
}

const Font& Font::Dialog() {
  // The source is a temporary that is gone after this statement, which works because the
  // constructor keeps just its results.
  static const Font font(*OpenDialogGlyphSource(DialogFace::Regular, kDialogPixelSize));
  return font;
}

const Font& Font::DialogBold() {
  static const Font font(*OpenDialogGlyphSource(DialogFace::Bold, kDialogPixelSize));
  return font;
}

int Font::TextWidth(std::string_view text) const {
  int w = 0;
  // char may be signed, so without the cast codes from 0x80 up would index below the table.
  for (const char c : text) w += m_glyphs[static_cast<unsigned char>(c)].advance;
  return w;
}

SIZE Font::GetTextExtent(std::string_view text) const {
  return SIZE{static_cast<std::int16_t>(TextWidth(text)), static_cast<std::int16_t>(Height())};
}

int Font::DrawText(Canvas8& canvas, int x, int y, std::string_view text, std::uint8_t index) const {
  const int baseline = y + m_ascent;
  int pen = x;
  for (const char c : text) {
    const Glyph& g = m_glyphs[static_cast<unsigned char>(c)];
    // A glyph without ink, such as a space, draws nothing but still advances the pen.
    if (!g.mask.empty()) canvas.DrawMask(pen + g.left, baseline - g.top, g.mask.data(), g.width, g.width, g.rows, index);
    pen += g.advance;
  }
  return pen - x;
}

void Font::Underline(Canvas8& canvas, int x, int y, std::string_view text, std::size_t pos, std::uint8_t index) const {
  if (pos >= text.size()) return;
  const int x0 = x + TextWidth(text.substr(0, pos));
  canvas.HLine(x0, x0 + CharWidth(static_cast<unsigned char>(text[pos])), y + m_ascent + 1, index);
}

int Font::DrawLabel(Canvas8& canvas, int x, int y, const MnemonicText& label, std::uint8_t index) const {
  const int w = DrawText(canvas, x, y, label.text, index);
  for (const std::size_t pos : label.underlined) Underline(canvas, x, y, label.text, pos, index);
  return w;
}
