// Glyphs from a font file through FreeType, hinted for a 1-bit target.
#pragma once

#include <filesystem>
#include <memory>
#include <span>

#include "platform/dialogs/GlyphSource.h"

class FreeTypeGlyphSource : public GlyphSource {
 public:
  // Loads face 0 of the file at pixelSize pixels per em. Throws FontError.
  FreeTypeGlyphSource(const std::filesystem::path& file, int pixelSize);
  ~FreeTypeGlyphSource() override;

  int Ascent() const override { return m_ascent; }
  int Descent() const override { return m_descent; }
  bool Render(char32_t codePoint, GlyphBitmap& glyph) const override;

  // First existing file of candidates; throws FontError naming every one tried.
  static std::filesystem::path FindFile(std::span<const std::filesystem::path> candidates);

 private:
  struct Handles;
  std::unique_ptr<Handles> m_ft;
  int m_ascent = 0;
  int m_descent = 0;
};
