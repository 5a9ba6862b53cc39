// The dialog faces on Windows: the system's UI face through GDI, rendered as
// 1-bit outlines (GetGlyphOutline with GGO_BITMAP), so the dialog manager and
// its painter are the same as on Linux. Tahoma is on every Windows since 2000
// and Wine brings its own; the older faces follow for systems without it.
#include <windows.h>

#include <algorithm>
#include <string>

#include "platform/dialogs/GlyphSource.h"

namespace {

constexpr const wchar_t* kFaces[] = {L"Tahoma", L"Microsoft Sans Serif", L"Arial"};

class GdiGlyphSource final : public GlyphSource {
 public:
  // The line is `cell` pixels high: what the face leaves of it goes below the baseline.
  GdiGlyphSource(HDC dc, HFONT font, int cell) : m_dc(dc), m_font(font), m_old(SelectObject(dc, font)) {
    TEXTMETRICW tm{};
    GetTextMetricsW(m_dc, &tm);
    m_ascent = tm.tmAscent;
    m_descent = std::max<int>(tm.tmDescent, cell - tm.tmAscent);
  }
  GdiGlyphSource(const GdiGlyphSource&) = delete;
  GdiGlyphSource& operator=(const GdiGlyphSource&) = delete;
  ~GdiGlyphSource() override {
    SelectObject(m_dc, m_old);
    DeleteObject(m_font);
    DeleteDC(m_dc);
  }

  int Ascent() const override { return m_ascent; }
  int Descent() const override { return m_descent; }

  bool Render(char32_t codePoint, GlyphBitmap& glyph) const override {
    if (codePoint > 0xFFFF) return false;
    const wchar_t unit = static_cast<wchar_t>(codePoint);
    WORD index = 0;
    if (GetGlyphIndicesW(m_dc, &unit, 1, &index, GGI_MARK_NONEXISTING_GLYPHS) == GDI_ERROR || index == 0xFFFF) {
      return false;
    }
    const MAT2 identity{{0, 1}, {0, 0}, {0, 0}, {0, 1}};
    GLYPHMETRICS gm{};
    const DWORD size = GetGlyphOutlineW(m_dc, unit, GGO_BITMAP, &gm, 0, nullptr, &identity);
    if (size == GDI_ERROR) return false;
    glyph = GlyphBitmap{};
    glyph.advance = gm.gmCellIncX;
    if (size == 0) return true;  // a blank such as the space: an advance and no ink
    std::string bits(size, '\0');
    if (GetGlyphOutlineW(m_dc, unit, GGO_BITMAP, &gm, size, bits.data(), &identity) == GDI_ERROR) return false;
    glyph.left = gm.gmptGlyphOrigin.x;
    glyph.top = gm.gmptGlyphOrigin.y;
    glyph.width = static_cast<int>(gm.gmBlackBoxX);
    glyph.rows = static_cast<int>(gm.gmBlackBoxY);
    // Rows of the 1-bit bitmap are padded to 32 bits, most significant bit first.
    const std::size_t stride = (static_cast<std::size_t>(glyph.width) + 31) / 32 * 4;
    if (stride * static_cast<std::size_t>(glyph.rows) > bits.size()) return false;
    glyph.mask.assign(static_cast<std::size_t>(glyph.width) * glyph.rows, 0);
    for (int y = 0; y < glyph.rows; ++y) {
      const auto* row = reinterpret_cast<const unsigned char*>(bits.data()) + stride * y;
      for (int x = 0; x < glyph.width; ++x)
        if (row[x / 8] & (0x80 >> (x % 8))) glyph.mask[static_cast<std::size_t>(y) * glyph.width + x] = 255;
    }
    return true;
  }

 private:
  HDC m_dc;
  HFONT m_font;
  HGDIOBJ m_old;
  int m_ascent = 0;
  int m_descent = 0;
};

}  // namespace

// Windows' own dialog face at the templates' size (8 points at 96 dpi) has a cell of 13 pixels, which is
// what the dialog units were laid out with: an em of pixelSize plus three. The font is asked for that cell;
// a renderer that rounds the cell up (Wine does) is asked for less until it fits, and the line is then
// padded below to the full cell, so that dialogs lay out with the same base units as on Linux.
std::unique_ptr<GlyphSource> OpenDialogGlyphSource(DialogFace face, int pixelSize) {
  const int cell = pixelSize + 3;
  for (const wchar_t* name : kFaces) {
    for (int asked = cell; asked >= cell - 2; --asked) {
      const HFONT font = CreateFontW(asked, 0, 0, 0, face == DialogFace::Bold ? FW_BOLD : FW_NORMAL, FALSE, FALSE,
                                     FALSE, ANSI_CHARSET, OUT_TT_ONLY_PRECIS, CLIP_DEFAULT_PRECIS,
                                     NONANTIALIASED_QUALITY, VARIABLE_PITCH | FF_SWISS, name);
      if (!font) continue;
      const HDC dc = CreateCompatibleDC(nullptr);
      if (!dc) {
        DeleteObject(font);
        throw FontError("no device context for the dialog face");
      }
      const HGDIOBJ old = SelectObject(dc, font);
      TEXTMETRICW tm{};
      const bool measured = GetTextMetricsW(dc, &tm) != 0;
      SelectObject(dc, old);
      // GDI may give another face than the one named (Wine gives a system face for Tahoma): any
      // TrueType face renders outlines; a bitmap face has none, so the next name is tried.
      const bool outline = measured && (tm.tmPitchAndFamily & TMPF_TRUETYPE) != 0;
      if (outline && tm.tmHeight <= cell) return std::make_unique<GdiGlyphSource>(dc, font, cell);
      DeleteDC(dc);
      DeleteObject(font);
      if (!outline) break;
    }
  }
  throw FontError("no dialog face: none of Tahoma, Microsoft Sans Serif and Arial has outlines here");
}
