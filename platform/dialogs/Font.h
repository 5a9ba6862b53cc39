// The dialog font: one face at a fixed pixel size, rendered 1-bit so that text
// is as crisp as the bitmap fonts dialogs were designed for. Text is
// Windows-1252; every glyph of the 256 codes is taken from its glyph source
// once, when the font is made, so drawing and measuring never touch it again.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "platform/WinTypes.h"
#include "platform/dialogs/Cp1252ToUnicode.h"
#include "platform/dialogs/GlyphSource.h"

class Canvas8;
struct MnemonicText;

class Font {
 public:
  // Pixel size that gives the 8-point dialog font's metrics: 6 x 13 base units.
  static constexpr int kDialogPixelSize = 10;

  // Takes the glyphs of the 256 codes from source.
  explicit Font(const GlyphSource& source);

  // The shared regular and bold dialog fonts, made on first use from the
  // system's dialog faces. Throw FontError when there are none.
  static const Font& Dialog();
  static const Font& DialogBold();

  int Ascent() const { return m_ascent; }
  int Descent() const { return m_descent; }
  int Height() const { return m_ascent + m_descent; }  // line height
  // The platform's average character width: the extent of "A".."Z", "a".."z"
  // halved per letter pair and rounded, as dialog base units are computed.
  int AverageCharWidth() const { return m_averageWidth; }

  int CharWidth(unsigned char c) const { return m_glyphs[c].advance; }
  int TextWidth(std::string_view text) const;
  SIZE GetTextExtent(std::string_view text) const;

  // Draws text with the top of its line at y; returns the width drawn.
  int DrawText(Canvas8& canvas, int x, int y, std::string_view text, std::uint8_t index) const;
  // Draws a parsed label and underlines its mnemonic characters.
  int DrawLabel(Canvas8& canvas, int x, int y, const MnemonicText& label, std::uint8_t index) const;
  // The underline of the character at text[pos] drawn at (x, y): one row below the baseline.
  void Underline(Canvas8& canvas, int x, int y, std::string_view text, std::size_t pos, std::uint8_t index) const;

 private:
  using Glyph = GlyphBitmap;
  std::array<Glyph, 256> m_glyphs;
  int m_ascent = 0;
  int m_descent = 0;
  int m_averageWidth = 0;
};
