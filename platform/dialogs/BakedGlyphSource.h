// Glyphs rendered on the build machine and compiled in (zumbly-glyphbake), for
// systems where no font library of ours runs: the dialogs show the pixels
// that FreeType gives on Linux.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/dialogs/GlyphSource.h"

struct BakedGlyph {
  char32_t codePoint;
  std::int8_t left;
  std::int8_t top;
  std::uint8_t width;
  std::uint8_t rows;
  std::uint8_t advance;
  std::uint32_t bits;  // offset of the first mask row in the face's bits
};

struct BakedFace {
  int ascent;
  int descent;
  const BakedGlyph* glyphs;  // by rising code point
  std::size_t count;
  const std::uint8_t* bits;  // one bit per pixel, high bit first, each row on a byte
};

// Defined by the generated data.
const BakedFace& BakedDialogFace(DialogFace face);

class BakedGlyphSource : public GlyphSource {
 public:
  explicit BakedGlyphSource(const BakedFace& face) : m_face(face) {}
  int Ascent() const override { return m_face.ascent; }
  int Descent() const override { return m_face.descent; }
  bool Render(char32_t codePoint, GlyphBitmap& glyph) const override;

 private:
  const BakedFace& m_face;
};
