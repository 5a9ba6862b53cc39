#include "platform/dialogs/Font.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <memory>

#include "platform/Canvas.h"
#include "platform/dialogs/Mnemonic.h"

namespace {

// 0x80-0x9F of Windows-1252; the rest of the code page is Latin-1.
constexpr char32_t kCp1252High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

struct LibraryDeleter {
  void operator()(FT_Library lib) const { FT_Done_FreeType(lib); }
};
struct FaceDeleter {
  void operator()(FT_Face face) const { FT_Done_Face(face); }
};
using LibraryPtr = std::unique_ptr<FT_LibraryRec_, LibraryDeleter>;
using FacePtr = std::unique_ptr<FT_FaceRec_, FaceDeleter>;

const std::filesystem::path kRegularFiles[] = {
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
    "/usr/share/fonts/dejavu/DejaVuSans.ttf",
    "/usr/local/share/fonts/DejaVuSans.ttf",
};
const std::filesystem::path kBoldFiles[] = {
    "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
    "/usr/share/fonts/dejavu/DejaVuSans-Bold.ttf",
    "/usr/local/share/fonts/DejaVuSans-Bold.ttf",
};

}  // namespace

char32_t Cp1252ToUnicode(unsigned char c) { return (c >= 0x80 && c < 0xA0) ? kCp1252High[c - 0x80] : c; }

Font::Font(const std::filesystem::path& file, int pixelSize) {
  FT_Library rawLib = nullptr;
  if (FT_Init_FreeType(&rawLib) != 0) throw FontError("FreeType could not be initialised");
  LibraryPtr lib(rawLib);
  FT_Face rawFace = nullptr;
  if (FT_New_Face(lib.get(), file.c_str(), 0, &rawFace) != 0) {
    throw FontError("cannot read font file " + file.string());
  }
  FacePtr face(rawFace);
  if (FT_Set_Pixel_Sizes(face.get(), 0, static_cast<FT_UInt>(pixelSize)) != 0) {
    throw FontError("font " + file.string() + " has no size of " + std::to_string(pixelSize) + " pixels");
  }
  m_ascent = static_cast<int>((face->size->metrics.ascender + 63) >> 6);
  m_descent = static_cast<int>((-face->size->metrics.descender + 63) >> 6);

  for (int code = 0; code < 256; ++code) {
    Glyph& g = m_glyphs[code];
    const char32_t cp = Cp1252ToUnicode(static_cast<unsigned char>(code));
    if (code < 0x20 || code == 0x7F) continue;  // control codes draw nothing
    // Hinted for a 1-bit target: FreeType thresholds the coverage itself, on the pixel grid.
    if (FT_Load_Char(face.get(), cp, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO) != 0) continue;
    const FT_GlyphSlot slot = face->glyph;
    const FT_Bitmap& bm = slot->bitmap;
    g.advance = static_cast<int>((slot->advance.x + 32) >> 6);
    g.left = slot->bitmap_left;
    g.top = slot->bitmap_top;
    g.width = static_cast<int>(bm.width);
    g.rows = static_cast<int>(bm.rows);
    g.mask.assign(static_cast<std::size_t>(g.width) * g.rows, 0);
    for (int r = 0; r < g.rows; ++r) {
      const unsigned char* row = bm.buffer + static_cast<std::ptrdiff_t>(r) * bm.pitch;
      for (int c = 0; c < g.width; ++c) {
        const bool ink = bm.pixel_mode == FT_PIXEL_MODE_MONO ? (row[c / 8] & (0x80 >> (c % 8))) != 0 : row[c] >= 128;
        if (ink) g.mask[static_cast<std::size_t>(r) * g.width + c] = 255;
      }
    }
  }
  const int letters = TextWidth("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
  m_averageWidth = (letters / 26 + 1) / 2;
}

const Font& Font::Dialog() {
  static const Font font(FindFile(kRegularFiles), kDialogPixelSize);
  return font;
}

const Font& Font::DialogBold() {
  static const Font font(FindFile(kBoldFiles), kDialogPixelSize);
  return font;
}

std::filesystem::path Font::FindFile(std::span<const std::filesystem::path> candidates) {
  std::string tried;
  for (const auto& path : candidates) {
    std::error_code ec;
    if (std::filesystem::is_regular_file(path, ec)) return path;
    tried += tried.empty() ? "" : ", ";
    tried += path.string();
  }
  throw FontError("no dialog font found (install fonts-dejavu-core); tried: " + tried);
}

int Font::TextWidth(std::string_view text) const {
  int w = 0;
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
