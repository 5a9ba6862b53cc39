// zumbly-resgen: paints, synthesises and encodes the program's resources and
// writes them as a C++ source of byte arrays; with --ico also the icon as an
// icon file, for a Windows build's resource compiler.
//   zumbly-resgen --font FONT.ttf --out FILE.cpp [--ico FILE.ico]
#include <cstdio>
#include <cstring>
#include <exception>
#include <fstream>
#include <sstream>
#include <string>

#include "res/generator/Banner.h"
#include "res/generator/BurstStar.h"
#include "res/generator/FireworkSounds.h"
#include "res/generator/Glimmet.h"
#include "res/generator/Icon.h"
#include "res/generator/NightSky.h"
#include "res/generator/Quantiser.h"
#include "res/generator/VersionBlock.h"

namespace {

using namespace resgen;

// The id ranges depend on this count: the burst frames take 122 to 151 and the next animation
// starts at 152, so one more frame would make them collide.
constexpr int kFrames = 30;

// One resource on its way to the generated source. The type is pasted there as it stands, so it
// must be valid C++ text.
struct Output {
  std::string type;  // "RT_BITMAP" ... or a quoted text
  int id;
  Bytes bytes;
};

// Throws on failure; main catches it, prints the text and exits with 1 before any file is written.
void Check(bool ok, const char* what) {
  if (!ok) throw std::runtime_error(what);
}

// An animation of 256-entry frames sharing the table that frame 0 uses whole.
void AddAnimation(std::vector<Output>& out, int firstId, const std::vector<Picture>& frames, int colours) {
  // All frames are quantised together because they share one table; the vector must hold at least
  // kFrames pictures for the loop below.
  const IndexedAnimation anim = QuantiseAnimation(frames, colours);
  for (int i = 0; i < kFrames; ++i) {
    out.push_back({"RT_BITMAP", firstId + i, EncodePackedDib8(anim.frames[static_cast<std::size_t>(i)], anim.table, 256, false, true)});
  }
}

// Makes every resource in memory before anything is written. The order of the pushes sets the
// numbering of the kData arrays in the source, while lookups go by type and id.
std::vector<Output> MakeResources(const std::string& fontPath) {
  std::vector<Output> out;

  std::vector<Picture> glimmet, burst;
  for (int i = 0; i < kFrames; ++i) {
    glimmet.push_back(PaintGlimmet(SweepPose(i, kFrames)));
    // Shifts the pose so that -1 becomes 0, 0 becomes 0.5 and 1 becomes 1.
    burst.push_back(PaintBurstStar((SweepPose(i, kFrames) + 1.0f) / 2.0f));
  }
  AddAnimation(out, 152, glimmet, 100);
  AddAnimation(out, 122, burst, 36);

  const NightSky sky = PaintNightSky();
  // The sky brings its own table, so it skips the quantiser.
  out.push_back({"RT_BITMAP", 113, EncodePackedDib8(sky.picture, sky.table, 10, true, false)});

  const Picture banner = PaintBanner(fontPath);
  const Picture bannerOnly[] = {banner};
  const ColourTable bannerTable = BuildColourTable(bannerOnly, 60);
  // The quantiser may return fewer entries than asked for, but the encoder below is told 60, so a
  // shorter table stops the build.
  Check(bannerTable.size() == 60, "the banner does not fill its 60 colours");
  out.push_back({"RT_BITMAP", 120, EncodePackedDib8(MapToTable(banner, bannerTable), bannerTable, 60, true, false)});

  // The single pixel has index 0, which in this table is white, unlike the quantised tables where
  // entry 0 is the black background.
  const IndexedPicture dot{1, 1, {0}};
  out.push_back({"RT_BITMAP", 121, EncodePackedDib8(dot, {Rgb8{255, 255, 255}, Rgb8{0, 0, 0}}, 2, true, false)});

  out.push_back({"RT_SOUND", 119, EncodeWave8(SynthesiseCracklingPop(), kSoundRate)});
  out.push_back({"RT_SOUND", 112, EncodeWave8(SynthesiseWhistlingBurst(), kSoundRate)});
  out.push_back({"RT_CURSOR", 102, MakeBlankCursor()});
  // main asks IconFile for this same id 2.
  out.push_back({"RT_ICON", 2, MakeProgramIcon()});

  VersionFields version{{1, 0, 0, 1},
                        {{"CompanyName", "The Zumbly developers"},
                         {"FileDescription", "Zumbly Screen Saver"},
                         {"FileVersion", "1.0"},
                         {"InternalName", "Zumbly"},
                         {"LegalCopyright", "Copyright (C) The Zumbly developers"},
                         {"OriginalFilename", "ZUMBLY.SCR"},
                         {"ProductName", "Zumbly Screen Saver"},
                         {"ProductVersion", "1.0"}},
                        0x0409,
                        0x04E4};
  out.push_back({"RT_VERSION", 1, EncodeVersionBlock(version)});
  return out;
}

// Renders the resources as C++ text: first one byte array for each, then a table that refers to
// them by index, then the function that hands the table out.
std::string Source(const std::vector<Output>& resources) {
  std::ostringstream s;
  s << "// Written by zumbly-resgen at build time.\n"
       "#include \"platform/Resources.h\"\n"
       "#include \"res/EmbeddedResource.h\"\n\n"
       "namespace {\n\n";
  for (std::size_t r = 0; r < resources.size(); ++r) {
    s << "alignas(4) const std::uint8_t kData" << r << "[" << resources[r].bytes.size() << "] = {";
    for (std::size_t i = 0; i < resources[r].bytes.size(); ++i) {
      if (i % 24 == 0) s << "\n ";
      // Without the cast the stream would print the byte as a character instead of a number.
      s << ' ' << static_cast<int>(resources[r].bytes[i]) << ',';
    }
    s << "\n};\n\n";
  }
  s << "const EmbeddedResource kTable[] = {\n";
  for (std::size_t r = 0; r < resources.size(); ++r) {
    const auto& res = resources[r];
    // A sound puts its type in the second field, with 0 in the first; other kinds put theirs in
    // the first and leave the second null.
    if (res.type == "RT_SOUND") {
      s << "    {0, RT_SOUND, ";
    } else {
      s << "    {" << res.type << ", nullptr, ";
    }
    s << res.id << ", kData" << r << "},\n";
  }
  s << "};\n\n}  // namespace\n\n"
       "std::span<const EmbeddedResource> EmbeddedResources() { return kTable; }\n";
  return s.str();
}

// An icon file holding the one image of icon resource `id`: a directory of one entry, then the image.
std::string IconFile(const std::vector<Output>& resources, int id) {
  for (const Output& r : resources) {
    if (r.type != "RT_ICON" || r.id != id) continue;
    Bytes file;
    // Low byte first, as the icon format wants; bits above the sixteenth are dropped.
    auto put16 = [&file](std::uint32_t v) {
      file.push_back(static_cast<std::uint8_t>(v));
      file.push_back(static_cast<std::uint8_t>(v >> 8));
    };
    auto put32 = [&put16](std::uint32_t v) {
      put16(v & 0xFFFF);
      put16(v >> 16);
    };
    put16(0);  // reserved
    put16(1);  // type: icon
    put16(1);  // one image
    // Offset 4 follows the header's 32-bit size field, so this is the low byte of the width. It
    // serves for the height too, since an icon's own height field also counts the mask rows. A
    // width of 256 becomes 0, which is how the format writes 256.
    const std::uint8_t width = r.bytes.at(4);  // the image's info header: biWidth, square
    file.push_back(width);
    file.push_back(width);
    file.push_back(16);  // colours
    file.push_back(0);
    put16(1);  // planes
    put16(4);  // bits per pixel
    put32(static_cast<std::uint32_t>(r.bytes.size()));
    // Six bytes of directory header and sixteen for its one entry: the image starts at offset 22.
    put32(6 + 16);  // the image follows the directory
    file.insert(file.end(), r.bytes.begin(), r.bytes.end());
    return std::string(file.begin(), file.end());
  }
  // Reached only when no resource matches both type and id.
  throw std::runtime_error("no icon resource " + std::to_string(id));
}

// Written beside the target and renamed over it, so a stopped build leaves no half file.
void WriteFile(const std::string& path, const std::string& text) {
  const std::string temp = path + ".tmp";
  {
    // Binary mode keeps line ends and the icon's bytes as they are.
    std::ofstream file(temp, std::ios::binary);
    file << text;
    // A failed open also shows up here, since the stream stays in its failed state through the
    // write.
    if (!file.flush()) throw std::runtime_error("cannot write " + temp);
  }
  // The block above has closed the stream by now, so the renamed file is complete.
  if (std::rename(temp.c_str(), path.c_str()) != 0) throw std::runtime_error("cannot replace " + path);
}

}  // namespace

// Exits with 0 on success, 1 when making or writing a resource fails, and 2 when a required option
// is absent.
int main(int argc, char** argv) {
  std::string font, outPath, icoPath;
  // Options come in pairs. A last option without its value is ignored, an unknown one is skipped
  // together with its value, and a repeated one takes the last value.
  for (int i = 1; i + 1 < argc; i += 2) {
    if (!std::strcmp(argv[i], "--font")) font = argv[i + 1];
    else if (!std::strcmp(argv[i], "--out")) outPath = argv[i + 1];
    else if (!std::strcmp(argv[i], "--ico")) icoPath = argv[i + 1];
  }
  if (font.empty() || outPath.empty()) {
    std::fprintf(stderr, "usage: zumbly-resgen --font FONT.ttf --out FILE.cpp [--ico FILE.ico]\n");
    return 2;
  }
  try {
    const std::vector<Output> resources = MakeResources(font);
    WriteFile(outPath, Source(resources));
    // Runs after the source is in place, so a failure here leaves the new source behind although
    // the exit code is 1.
    if (!icoPath.empty()) WriteFile(icoPath, IconFile(resources, 2));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "zumbly-resgen: %s\n", e.what());
    return 1;
  }
  return 0;
}
