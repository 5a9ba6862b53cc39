// Where the dialog font's glyphs come from. The font keeps 1-bit masks of the
// 256 Windows-1252 codes and never asks again, so a source is used once, when
// a font is made: FreeType with a font file on Linux, the system's own font
// renderer elsewhere. Everything that draws or measures text sees only Font.
#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <vector>

// Raised when no usable face is found or it cannot be read.
class FontError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// One glyph, rendered for a 1-bit target.
struct GlyphBitmap {
  int left = 0;     // from the pen position to the bitmap's first column
  int top = 0;      // from the baseline up to the bitmap's first row
  int width = 0;
  int rows = 0;
  int advance = 0;
  std::vector<std::uint8_t> mask;  // width * rows, 255 = ink, 0 = none
};

class GlyphSource {
 public:
  virtual ~GlyphSource() = default;
  // Whole pixels above and below the baseline of a line of text.
  virtual int Ascent() const = 0;
  virtual int Descent() const = 0;
  // The glyph of a Unicode code point; false when the face has none.
  virtual bool Render(char32_t codePoint, GlyphBitmap& glyph) const = 0;
};

enum class DialogFace { Regular, Bold };

// The system's dialog face at pixelSize pixels per em. Each build links one
// definition of this, beside the source it opens. Throws FontError.
std::unique_ptr<GlyphSource> OpenDialogGlyphSource(DialogFace face, int pixelSize);
