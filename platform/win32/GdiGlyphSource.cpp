// The dialog faces on Windows: the system's UI face through GDI, rendered as
// 1-bit outlines (GetGlyphOutline with GGO_BITMAP), so the dialog manager and
// its painter are the same as on Linux. Tahoma is on every Windows since 2000
// and Wine brings its own; the older faces follow for systems without it.
#include <windows.h>

#include <string>

#include "platform/dialogs/GlyphSource.h"

namespace {

constexpr const wchar_t* kFaces[] = {L"Tahoma", L"Microsoft Sans Serif", L"Arial"};

class GdiGlyphSource final : public GlyphSource {
 public:
  GdiGlyphSource(HDC dc, HFONT font) : m_dc(dc), m_font(font), m_old(SelectObject(dc, font)) {
    TEXTMETRICW tm{};
    GetTextMetricsW(m_dc, &tm);
    m_ascent = tm.tmAscent;
    m_descent = tm.tmDescent;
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

// pixelSize is the em; one pixel more for GDI's outline faces gives the 6 x 13 dialog base units that
// the templates were drawn for (the faces render narrower than DejaVu Sans at the same em).
std::unique_ptr<GlyphSource> OpenDialogGlyphSource(DialogFace face, int pixelSize) {
  for (const wchar_t* name : kFaces) {
    const HFONT font = CreateFontW(-(pixelSize + 1), 0, 0, 0, face == DialogFace::Bold ? FW_BOLD : FW_NORMAL, FALSE,
                                   FALSE, FALSE, ANSI_CHARSET, OUT_TT_ONLY_PRECIS, CLIP_DEFAULT_PRECIS,
                                   NONANTIALIASED_QUALITY, VARIABLE_PITCH | FF_SWISS, name);
    if (!font) continue;
    const HDC dc = CreateCompatibleDC(nullptr);
    if (!dc) {
      DeleteObject(font);
      break;
    }
    const HGDIOBJ old = SelectObject(dc, font);
    wchar_t chosen[LF_FACESIZE] = {};
    GetTextFaceW(dc, LF_FACESIZE, chosen);
    SelectObject(dc, old);
    // GDI substitutes a face it lacks: take only the one asked for, and the next otherwise.
    if (lstrcmpiW(chosen, name) == 0) return std::make_unique<GdiGlyphSource>(dc, font);
    DeleteDC(dc);
    DeleteObject(font);
  }
  throw FontError("no dialog face: none of Tahoma, Microsoft Sans Serif and Arial is installed");
}
