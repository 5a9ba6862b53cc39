/*
 * Opens a font file with FreeType and turns its characters into masks of one byte per pixel. The
 * constructor goes from library to face to pixel size, each step needing the one before, and reads
 * the line metrics last because they depend on the size.
 */
#include "platform/dialogs/FreeTypeGlyphSource.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <string>

struct FreeTypeGlyphSource::Handles {
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  // The face goes first, since closing the library would release it too. The null tests cover a
  // constructor that failed halfway.
  ~Handles() {
    if (face) FT_Done_Face(face);
    if (library) FT_Done_FreeType(library);
  }
};

FreeTypeGlyphSource::FreeTypeGlyphSource(const std::filesystem::path& file, int pixelSize)
    : m_ft(std::make_unique<Handles>()) {
  // The handles already belong to m_ft, so a throw from this body still releases what was opened,
  // though the class's own destructor won't run.
  if (FT_Init_FreeType(&m_ft->library) != 0) throw FontError("FreeType could not be initialised");
  if (FT_New_Face(m_ft->library, file.c_str(), 0, &m_ft->face) != 0) {
    throw FontError("cannot read font file " + file.string());
  }
  if (FT_Set_Pixel_Sizes(m_ft->face, 0, static_cast<FT_UInt>(pixelSize)) != 0) {
    throw FontError("font " + file.string() + " has no size of " + std::to_string(pixelSize) + " pixels");
  }
  // FreeType metrics are in 64ths of a pixel. Adding 63 rounds up: 9.5 pixels is 608, and 671 >> 6
  // is 10. The descender is negative, hence its sign change below.
  m_ascent = static_cast<int>((m_ft->face->size->metrics.ascender + 63) >> 6);
  m_descent = static_cast<int>((-m_ft->face->size->metrics.descender + 63) >> 6);
}

// Defined here because unique_ptr needs the complete Handles type to delete it.
FreeTypeGlyphSource::~FreeTypeGlyphSource() = default;

bool FreeTypeGlyphSource::Render(char32_t codePoint, GlyphBitmap& g) const {
  // Hinted for a 1-bit target: FreeType thresholds the coverage itself, on the pixel grid.
  if (FT_Load_Char(m_ft->face, codePoint, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO) != 0) return false;
  // The slot belongs to the face and the next load overwrites it, so everything needed is copied
  // out.
  const FT_GlyphSlot slot = m_ft->face->glyph;
  const FT_Bitmap& bm = slot->bitmap;
  // Adding 32 rounds to the nearest pixel: 416 is 6.5 pixels and gives 7.
  g.advance = static_cast<int>((slot->advance.x + 32) >> 6);
  g.left = slot->bitmap_left;
  g.top = slot->bitmap_top;
  g.width = static_cast<int>(bm.width);
  g.rows = static_cast<int>(bm.rows);
  g.mask.assign(static_cast<std::size_t>(g.width) * g.rows, 0);
  for (int r = 0; r < g.rows; ++r) {
    // Rows are pitch bytes apart, which may exceed the width or be negative, so the offset is
    // signed.
    const unsigned char* row = bm.buffer + static_cast<std::ptrdiff_t>(r) * bm.pitch;
    for (int c = 0; c < g.width; ++c) {
      // Mono rows pack eight pixels a byte, leftmost in the high bit: column 10 is bit 0x20 of
      // byte 1.
      const bool ink = bm.pixel_mode == FT_PIXEL_MODE_MONO ? (row[c / 8] & (0x80 >> (c % 8))) != 0 : row[c] >= 128;
      if (ink) g.mask[static_cast<std::size_t>(r) * g.width + c] = 255;
    }
  }
  return true;
}

std::filesystem::path FreeTypeGlyphSource::FindFile(std::span<const std::filesystem::path> candidates) {
  std::string tried;
  for (const auto& path : candidates) {
    // With an error code, a path that can't be examined counts as not found instead of throwing.
    std::error_code ec;
    if (std::filesystem::is_regular_file(path, ec)) return path;
    tried += tried.empty() ? "" : ", ";
    tried += path.string();
  }
  throw FontError("no dialog font found (install fonts-dejavu-core); tried: " + tried);
}
