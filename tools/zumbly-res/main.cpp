// zumbly-res: shows the resources compiled into the program.
//   zumbly-res list                  every resource with number, type and size
//   zumbly-res export NUMBER FILE    a bitmap as a .bmp file, a sound as a .wav file
//   zumbly-res sheet OUT.png         every picture enlarged on a grey ground
//   zumbly-res icon SIZE OUT.png     the program's icon as a desktop icon, SIZE pixels square
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "platform/Resources.h"
#include "res/ProgramResources.h"
#include "res/ResourceIds.h"
#include "res/VersionInfo.h"
#include "tools/common/DibReader.h"
#include "tools/common/PngWriter.h"

namespace {

// A type identified by text is shown as that text; a numeric type without a label here falls back
// to its decimal number.
std::string TypeName(const ResName& type) {
  if (!type.IsId()) return type.Text();
  switch (type.Id()) {
    case RT_CURSOR: return "CURSOR";
    case RT_BITMAP: return "BITMAP";
    case RT_ICON: return "ICON";
    case RT_VERSION: return "VERSION";
    default: return std::to_string(type.Id());
  }
}

// Returns the status for a wrong command line. Export and MakeIcon use the same 2 for an argument
// they cannot use, and 1 when a resource or the output file fails.
int Usage() {
  std::fprintf(stderr,
               "usage: zumbly-res list\n"
               "       zumbly-res export NUMBER FILE   (a bitmap as .bmp, a sound as .wav)\n"
               "       zumbly-res sheet OUT.png\n"
               "       zumbly-res icon SIZE OUT.png    (SIZE a multiple of the icon's 32 pixels)\n");
  return 2;
}

bool WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // Flushing before the test pushes the buffered bytes out, so a full disk is reported here and
  // not lost in the destructor. A failed open also ends as false, because the stream is already in
  // its failed state.
  return static_cast<bool>(out.flush());
}

int List() {
  std::printf("%-8s %-8s %8s\n", "NUMBER", "TYPE", "BYTES");
  for (const auto& r : ListResources()) std::printf("%-8s %-8s %8zu\n", r.name.ToString().c_str(), TypeName(r.type).c_str(), r.size);
  // Dialog templates and strings have their own lookups, so they are listed by id after the
  // resource table. An id that is not found is left out without a message.
  for (int id : {kDialogAbout, kDialogChangePassword, kDialogPassword, kDialogConfigure}) {
    if (const DialogTemplate* t = FindDialogTemplate(id)) {
      std::printf("%-8d %-8s %8s  \"%s\", %zu controls\n", id, "DIALOG", "-", t->caption.c_str(), t->items.size());
    }
  }
  for (int id : {kStringAppTitle, kStringParseInt, kStringParseIntRange, kStringParseStringSize}) {
    if (auto s = LoadString(id)) std::printf("%-8d %-8s %8zu  \"%s\"\n", id, "STRING", s->size(), s->c_str());
  }
  std::printf("module name \"%s\", description \"%s\"\n", kModuleName, kModuleDescription);
  // A version block that is absent or does not parse only shortens the listing; the status is
  // still 0.
  if (HRSRC v = FindResource(nullptr, kVersionBlock, RT_VERSION)) {
    if (auto info = ParseVersionInfo(ResourceBytes(v))) {
      std::printf("version %u.%u.%u.%u, translation %04X %04X\n", info->fileVersion[0], info->fileVersion[1],
                  info->fileVersion[2], info->fileVersion[3], info->language, info->codePage);
      for (const auto& [key, text] : info->strings) std::printf("  %-18s \"%s\"\n", key.c_str(), text.c_str());
    }
  }
  return 0;
}

// Looks for a bitmap first and a sound second, so a number used by both exports the bitmap.
int Export(const std::string& number, const std::string& path) {
  char* end = nullptr;
  const long id = std::strtol(number.c_str(), &end, 10);
  // strtol stops at the first character it cannot use, so the x left over in "12x" refuses the
  // number. Empty text needs its own test, since it leaves nothing over.
  if (number.empty() || *end) {
    std::fprintf(stderr, "zumbly-res: \"%s\" is not a resource number\n", number.c_str());
    return 2;
  }
  std::vector<std::uint8_t> out;
  if (HRSRC b = FindResource(nullptr, static_cast<int>(id), RT_BITMAP)) {
    const auto dib = ResourceBytes(b);
    const auto parsed = ParsePackedDib(dib);
    if (!parsed) {
      std::fprintf(stderr, "zumbly-res: bitmap %ld is malformed\n", id);
      return 1;
    }
    // A .bmp file is a 14-byte file header followed by the packed DIB as stored. The pixels start
    // after that header, the 40-byte info header and four bytes per palette entry: 16 colours give
    // 14 + 40 + 64 = 118.
    const auto offBits = static_cast<std::uint32_t>(14 + 40 + 4 * parsed->colours.size());
    const auto fileSize = static_cast<std::uint32_t>(14 + dib.size());
    out = {'B', 'M'};
    // Three little-endian 32-bit fields complete the header: 2 + 3 * 4 = 14 bytes. The single zero
    // covers both 16-bit reserved fields.
    for (std::uint32_t v : {fileSize, 0u, offBits}) {
      for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    }
    out.insert(out.end(), dib.begin(), dib.end());
  } else if (HRSRC s = FindResource(nullptr, static_cast<int>(id), RT_SOUND)) {
    const auto wave = ResourceBytes(s);
    out.assign(wave.begin(), wave.end());
  } else {
    std::fprintf(stderr, "zumbly-res: no bitmap or sound numbered %ld\n", id);
    return 1;
  }
  if (!WriteFile(path, out)) {
    std::fprintf(stderr, "zumbly-res: cannot write %s\n", path.c_str());
    return 1;
  }
  return 0;
}

// Lays pictures out in rows on a grey ground.
class Sheet {
 public:
  explicit Sheet(int width) : m_width(width) {}
  void Add(const RgbaImage& image, int scale) { m_items.push_back({image, scale}); }
  // Queues an empty picture with scale 0, which Render takes as a row break. A real picture
  // therefore needs a scale above 0.
  void NewRow() { m_items.push_back({RgbaImage{}, 0}); }
  // Works in two passes: the first assigns positions, the second pastes. The output's height is
  // known only once the last row has been laid out.
  RgbaImage Render() const {
    constexpr int kGap = 12;
    struct Placed { std::size_t item; int x, y; };
    std::vector<Placed> placed;
    int x = kGap, y = kGap, rowHeight = 0;
    for (std::size_t i = 0; i < m_items.size(); ++i) {
      const auto& [image, scale] = m_items[i];
      const int w = image.width * scale, h = image.height * scale;
      // Wraps when the picture and its right-hand gap would cross the sheet's edge. At width 1900,
      // pictures 64 pixels wide step by 76 from x = 12, so 24 fit; the 25th would need 1836 + 64 +
      // 12 = 1912 and starts a new row.
      if (scale == 0 || x + w + kGap > m_width) {
        x = kGap, y += rowHeight + kGap, rowHeight = 0;
        if (scale == 0) continue;
      }
      placed.push_back({i, x, y});
      x += w + kGap;
      rowHeight = std::max(rowHeight, h);
    }
    // y is still the top of the last row, so that row's height and a bottom gap are added here.
    RgbaImage out(m_width, y + rowHeight + kGap, 0xFF808080u);
    // Row breaks have no entry in placed, so each position carries the index of its own picture.
    for (const auto& p : placed) out.Paste(m_items[p.item].first, p.x, p.y, m_items[p.item].second);
    return out;
  }

 private:
  int m_width;
  std::vector<std::pair<RgbaImage, int>> m_items;
};

// Loads every picture before writing, so a missing or malformed one ends the run with status 1 and
// no sheet is written.
int MakeSheet(const std::string& path) {
  Sheet sheet(1900);
  auto bitmap = [](int id) -> std::optional<RgbaImage> {
    HRSRC r = FindResource(nullptr, id, RT_BITMAP);
    if (!r) return std::nullopt;
    auto dib = ParsePackedDib(ResourceBytes(r));
    if (!dib) return std::nullopt;
    return ToRgba(*dib, false);
  };
  // A group is a run of consecutive bitmap ids drawn at one enlargement.
  struct Group { int first, count, scale; };
  for (const Group& g : {Group{kBitmapGlimmetFirst, kAnimationFrames, 2}, Group{kBitmapBurstFirst, kAnimationFrames, 4},
                         Group{kBitmapBanner, 1, 3}, Group{kBitmapNightSky, 1, 2}, Group{kBitmapStarDot, 1, 16}}) {
    for (int id = g.first; id < g.first + g.count; ++id) {
      auto image = bitmap(id);
      if (!image) {
        std::fprintf(stderr, "zumbly-res: bitmap %d is missing or malformed\n", id);
        return 1;
      }
      sheet.Add(*image, g.scale);
    }
    // Only groups of several frames end their row; single pictures and the icons after them share
    // rows as long as the width allows.
    if (g.count > 1) sheet.NewRow();
  }
  // A cursor's image data begins with a hotspot that an icon's lacks, so the parser is told which
  // of the two it gets.
  for (auto [id, type, cursor] : {std::tuple{kIconProgram, RT_ICON, false}, {kCursorBlank, RT_CURSOR, true}}) {
    HRSRC r = FindResource(nullptr, id, type);
    auto image = r ? ParseIconImage(ResourceBytes(r), cursor) : std::nullopt;
    if (!image) {
      std::fprintf(stderr, "zumbly-res: %s %d is missing or malformed\n", cursor ? "cursor" : "icon", id);
      return 1;
    }
    sheet.Add(ToRgba(*image, true), 4);
  }
  std::string error;
  if (!WritePng(path, sheet.Render(), &error)) {
    std::fprintf(stderr, "zumbly-res: %s\n", error.c_str());
    return 1;
  }
  return 0;
}

// The icon enlarged by whole pixels, its transparent parts kept: a desktop's icon themes want PNG.
int MakeIcon(const std::string& sizeText, const std::string& path) {
  HRSRC r = FindResource(nullptr, kIconProgram, RT_ICON);
  auto icon = r ? ParseIconImage(ResourceBytes(r), false) : std::nullopt;
  if (!icon) {
    std::fprintf(stderr, "zumbly-res: icon %d is missing or malformed\n", kIconProgram);
    return 1;
  }
  const RgbaImage image = ToRgba(*icon, true);
  const int size = std::atoi(sizeText.c_str());
  // Only whole multiples let each icon pixel become an equal square block: for a 32-pixel icon, 96
  // gives scale 3 and 48 is refused. atoi turns non-numeric text into 0, which is refused too, and
  // testing the width first keeps the remainder from dividing by zero.
  if (image.width <= 0 || image.width != image.height || size <= 0 || size % image.width != 0) {
    std::fprintf(stderr, "zumbly-res: the icon is %d pixels square; %s is no multiple of that\n", image.width,
                 sizeText.c_str());
    return 2;
  }
  // The canvas starts fully transparent, so whatever the paste leaves untouched stays transparent
  // in the PNG.
  RgbaImage out(size, size, 0x00000000u);
  out.Paste(image, 0, 0, size / image.width);
  std::string error;
  if (!WritePng(path, out, &error)) {
    std::fprintf(stderr, "zumbly-res: %s\n", error.c_str());
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  // Registration comes first because the commands below look resources up. Each command also needs
  // its exact number of arguments; anything else prints the usage.
  RegisterProgramResources();
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (args.size() == 1 && args[0] == "list") return List();
  if (args.size() == 3 && args[0] == "export") return Export(args[1], args[2]);
  if (args.size() == 2 && args[0] == "sheet") return MakeSheet(args[1]);
  if (args.size() == 3 && args[0] == "icon") return MakeIcon(args[1], args[2]);
  return Usage();
}
