/*
 * Finds a glyph by binary search in the face's sorted table and unpacks its one-bit rows into a
 * mask with one byte per pixel, 0 or 255. A missing code point returns false and leaves g
 * untouched.
 */
#include "platform/dialogs/BakedGlyphSource.h"

#include <algorithm>

bool BakedGlyphSource::Render(char32_t codePoint, GlyphBitmap& g) const {
  const BakedGlyph* end = m_face.glyphs + m_face.count;
  const BakedGlyph* it =
      std::lower_bound(m_face.glyphs, end, codePoint, [](const BakedGlyph& b, char32_t cp) { return b.codePoint < cp; });
  if (it == end || it->codePoint != codePoint) return false;
  g.left = it->left;
  g.top = it->top;
  g.width = it->width;
  g.rows = it->rows;
  g.advance = it->advance;
  g.mask.assign(static_cast<std::size_t>(g.width) * g.rows, 0);
  // Rows fill whole bytes: 9 pixels take 2.
  const int rowBytes = (g.width + 7) / 8;
  const std::uint8_t* row = m_face.bits + it->bits;
  for (int r = 0; r < g.rows; ++r, row += rowBytes) {
    for (int c = 0; c < g.width; ++c) {
      if (row[c / 8] & (0x80 >> (c % 8))) g.mask[static_cast<std::size_t>(r) * g.width + c] = 255;
    }
  }
  return true;
}
