// zumbly-glyphbake: renders the dialog faces' glyphs with FreeType on the
// build machine and writes them as C++ data, for builds whose system has no
// font library of ours (the web): their dialogs then show the same pixels.
//   zumbly-glyphbake --out FILE.cpp
#include <cstdio>
#include <cstring>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/dialogs/Font.h"
#include "platform/dialogs/GlyphSource.h"

namespace {

struct Face {
  DialogFace face;
  const char* name;
};

// One face: its metrics, a table of glyphs by code point and their masks at one bit per pixel,
// rows packed left to right from the high bit and each row starting on a byte.
void WriteFace(std::ostream& out, const Face& f) {
  const auto source = OpenDialogGlyphSource(f.face, Font::kDialogPixelSize);
  // Every code point the font asks for, once and in rising order for the lookup. The codes that
  // the code page leaves empty ask for code point 0, which gives the face's missing-glyph box.
  std::set<char32_t> codePoints;
  for (int code = 0x20; code < 256; ++code) {
    if (code != 0x7F) codePoints.insert(Cp1252ToUnicode(static_cast<unsigned char>(code)));
  }
  std::ostringstream glyphs;
  std::vector<unsigned> bits;
  for (const char32_t cp : codePoints) {
    GlyphBitmap g;
    if (!source->Render(cp, g)) continue;
    glyphs << "    {0x" << std::hex << static_cast<unsigned>(cp) << std::dec << ", " << g.left << ", " << g.top << ", "
           << g.width << ", " << g.rows << ", " << g.advance << ", " << bits.size() << "},\n";
    const int rowBytes = (g.width + 7) / 8;
    for (int r = 0; r < g.rows; ++r) {
      for (int b = 0; b < rowBytes; ++b) {
        unsigned byte = 0;
        for (int i = 0; i < 8; ++i) {
          const int c = b * 8 + i;
          if (c < g.width && g.mask[static_cast<std::size_t>(r) * g.width + c]) byte |= 0x80u >> i;
        }
        bits.push_back(byte);
      }
    }
  }
  out << "const BakedGlyph k" << f.name << "Glyphs[] = {\n" << glyphs.str() << "};\n";
  out << "const std::uint8_t k" << f.name << "Bits[] = {";
  for (std::size_t i = 0; i < bits.size(); ++i) out << (i % 24 == 0 ? "\n    " : " ") << bits[i] << ",";
  out << "\n    0};\n";
  out << "const BakedFace k" << f.name << "Face = {" << source->Ascent() << ", " << source->Descent() << ", k" << f.name
      << "Glyphs, std::size(k" << f.name << "Glyphs), k" << f.name << "Bits};\n\n";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3 || std::strcmp(argv[1], "--out") != 0) {
    std::fprintf(stderr, "usage: zumbly-glyphbake --out FILE.cpp\n");
    return 2;
  }
  std::ostringstream out;
  out << "// Made by zumbly-glyphbake from the dialog faces; not to be edited.\n"
         "#include <iterator>\n\n"
         "#include \"platform/dialogs/BakedGlyphSource.h\"\n\n"
         "namespace {\n\n";
  try {
    WriteFace(out, {DialogFace::Regular, "Regular"});
    WriteFace(out, {DialogFace::Bold, "Bold"});
  } catch (const FontError& e) {
    std::fprintf(stderr, "zumbly-glyphbake: %s\n", e.what());
    return 1;
  }
  out << "}  // namespace\n\n"
         "const BakedFace& BakedDialogFace(DialogFace face) { return face == DialogFace::Bold ? kBoldFace : kRegularFace; }\n";
  std::ofstream file(argv[2], std::ios::binary | std::ios::trunc);
  file << out.str();
  file.close();
  if (!file) {
    std::fprintf(stderr, "zumbly-glyphbake: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
