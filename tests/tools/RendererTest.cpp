// The renderer end to end: PNG files for the chosen steps, a GIF that plays
// back the screen with the realised palette and the timer's delay, and a
// trace whose lines follow the scene.
// GCC 12 with the sanitizers reports uninitialised reads inside <regex> itself.
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"

#include <gif_lib.h>
#include <png.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include <gtest/gtest.h>

#include "tools/zumbly-render/Renderer.h"

namespace fs = std::filesystem;

namespace {

// Runs whole renders through RunRender and checks the files and message strings they leave. A test
// starts from Options, adds the outputs and stride it needs, and writes below a temporary folder
// that the fixture makes before the test and removes after it. Traces are read back as text lines,
// then matched against a pattern, searched or compared with each other. Pictures are decoded again
// with giflib and libpng into packed RGB bytes, so a GIF frame and the PNG of the same step can be
// compared byte for byte. Size and seed stay the same throughout, which makes separate runs
// comparable.
class RendererTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the X characters in place, so this has to be a writable array and not a
    // pointer to a literal.
    char pattern[] = "/tmp/zumbly-render-test-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    dir = pattern;
  }
  void TearDown() override { fs::remove_all(dir); }
  // Sets no output: a test adds out, trace or settingsFile itself. The fixed seed lets two runs
  // with the same options be compared.
  RenderOptions Options(int steps) {
    RenderOptions o;
    o.width = 640;
    o.height = 480;
    o.steps = steps;
    o.seed = 9;
    return o;
  }
  // A file that cannot be opened gives no lines, so a caller has to check the count or use at(). A
  // newline at the end of the file adds no empty line.
  std::vector<std::string> Lines(const fs::path& p) {
    std::ifstream in(p);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
  fs::path dir;
};

TEST_F(RendererTest, WritesAPngForEveryChosenStep) {
  RenderOptions o = Options(7);
  // Of seven steps, a stride of 3 keeps 3 and 6. Step 7 is no multiple of 3, and the set-up, step
  // 0, gets no picture.
  o.every = 3;
  o.out = (dir / "frames").string();
  std::string error;
  ASSERT_EQ(RunRender(o, &error), 0) << error;
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir / "frames")) names.push_back(e.path().filename().string());
  // directory_iterator promises no order, so the names are sorted before they are compared.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"step-000003.png", "step-000006.png"}));
}

TEST_F(RendererTest, TraceHasALinePerStepInTheGivenShape) {
  RenderOptions o = Options(5);
  o.trace = (dir / "t.jsonl").string();
  std::string error;
  ASSERT_EQ(RunRender(o, &error), 0) << error;
  const auto lines = Lines(dir / "t.jsonl");
  ASSERT_EQ(lines.size(), 6u);
  const std::string rect = R"(\[-?\d+, -?\d+, -?\d+, -?\d+\])";
  // Loose on purpose of range: it takes whole numbers such as 0 as well as decimals and exponents.
  const std::string num = R"(-?[0-9.e+-]+)";
  const std::string chr = "\\{\"rect\": " + rect + ", \"frame\": \\d+, \"dir\": \\d, \"dx\": " + num +
                          ", \"dy\": " + num + "\\}";
  const std::string burst = "\\{\"rect\": " + rect + ", \"frame\": \\d+, \"dir\": \\d, \"dx\": " + num +
                            ", \"dy\": " + num + ", \"active\": [01]\\}";
  const std::string star = "\\{\"rect\": " + rect + ", \"dx\": " + num + "\\}";
  // Needs at least one item, so an empty list in the trace fails the match. The groups it adds all
  // stand after the step number's group, which therefore stays m[1] below.
  auto list = [](const std::string& item) { return "\\[(" + item + ")(, " + item + ")*\\]"; };
  const std::regex shape("\\{\"step\": (\\d+), \"chars\": " + list(chr) + ", \"bursts\": " + list(burst) +
                         ", \"stars\": " + list(star) + ", \"banner\": \\{\"rect\": " + rect + ", \"dx\": " + num +
                         "\\}, \"burstsDone\": " + num + ", \"bannerWait\": \\d+\\}");
  for (std::size_t i = 0; i < lines.size(); ++i) {
    std::smatch m;
    // Must be fatal, since m[1] holds no number after a failed match. The line is cut to 300
    // characters to keep the failure readable.
    ASSERT_TRUE(std::regex_match(lines[i], m, shape)) << lines[i].substr(0, 300);
    EXPECT_EQ(std::stoul(m[1]), i);
  }
  // Step 0 is the set-up: burst stars wait outside; after step 1 the first burst is in the air.
  EXPECT_NE(lines[0].find("{\"rect\": [-100, -100, -79, -80]"), std::string::npos);
  EXPECT_EQ(lines[1].find("[-100, -100"), std::string::npos);
  // At rest the banner's bottom edge, 470, is ten pixels above the 480-pixel height set in
  // Options.
  EXPECT_NE(lines[0].find("\"banner\": {\"rect\": [10, 401, 141, 470], \"dx\": 0}"), std::string::npos);
}

TEST_F(RendererTest, TheSameSeedGivesTheSameTrace) {
  RenderOptions a = Options(20);
  a.trace = (dir / "a.jsonl").string();
  // Copied before the trace path changes, so the two runs differ in nothing but where they write.
  RenderOptions b = a;
  b.trace = (dir / "b.jsonl").string();
  std::string error;
  ASSERT_EQ(RunRender(a, &error), 0) << error;
  ASSERT_EQ(RunRender(b, &error), 0) << error;
  EXPECT_EQ(Lines(dir / "a.jsonl"), Lines(dir / "b.jsonl"));
}

// Reads a GIF back and composes its frames as a viewer would.
struct PlayedGif {
  int width = 0, height = 0;
  // One entry per image, each the whole canvas as it looked after that image: width * height * 3
  // bytes, top row first.
  std::vector<std::vector<std::uint8_t>> rgbFrames;
  // In hundredths of a second, the unit of the GIF format, with the same index as rgbFrames.
  std::vector<int> delays;
};

// A file that cannot be opened or decoded gives zero sizes and no frames, which the caller's
// assertions on width and frame count turn into a failure.
PlayedGif Play(const fs::path& path) {
  PlayedGif out;
  int code = 0;
  GifFileType* gif = DGifOpenFileName(path.c_str(), &code);
  if (!gif) return out;
  if (DGifSlurp(gif) != GIF_OK) {
    DGifCloseFile(gif, &code);
    return out;
  }
  out.width = gif->SWidth;
  out.height = gif->SHeight;
  // Shared by all images and not cleared between them, so an image may hold just the part that
  // changed since the one before.
  std::vector<std::uint8_t> canvas(static_cast<std::size_t>(out.width) * out.height * 3, 0);
  for (int i = 0; i < gif->ImageCount; ++i) {
    const SavedImage& img = gif->SavedImages[i];
    GraphicsControlBlock gcb{};
    DGifSavedExtensionToGCB(gif, i, &gcb);
    out.delays.push_back(gcb.DelayTime);
    // An image's own colour map takes precedence over the one for the whole file.
    const ColorMapObject* map = img.ImageDesc.ColorMap ? img.ImageDesc.ColorMap : gif->SColorMap;
    for (int y = 0; y < img.ImageDesc.Height; ++y) {
      for (int x = 0; x < img.ImageDesc.Width; ++x) {
        const int index = img.RasterBits[y * img.ImageDesc.Width + x];
        // A transparent pixel leaves what earlier images drew. When the control block names no
        // transparent colour, giflib sets -1, which no raster byte can equal.
        if (index == gcb.TransparentColor) continue;
        // Left and Top place a smaller image on the canvas. Pixel (2, 1) of an image at left 10,
        // top 5 on a 640-wide canvas lands at (6 * 640 + 12) * 3 = 11556.
        const std::size_t at = (static_cast<std::size_t>(y + img.ImageDesc.Top) * out.width + x +
                                img.ImageDesc.Left) * 3;
        canvas[at] = map->Colors[index].Red;
        canvas[at + 1] = map->Colors[index].Green;
        canvas[at + 2] = map->Colors[index].Blue;
      }
    }
    out.rgbFrames.push_back(canvas);
  }
  DGifCloseFile(gif, &code);
  return out;
}

// Gives an empty vector on failure. Otherwise the rows are packed without padding, the same layout
// as PlayedGif's frames, so the two compare directly.
std::vector<std::uint8_t> ReadPngRgb(const fs::path& path) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return {};
  // Asks libpng to convert whatever the file stores to 8-bit RGB. It has to be set before
  // PNG_IMAGE_SIZE, which works out the buffer size from the format.
  image.format = PNG_FORMAT_RGB;
  std::vector<std::uint8_t> rgb(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) return {};
  return rgb;
}

TEST_F(RendererTest, TheGifPlaysBackWhatThePngsShow) {
  RenderOptions gifRun = Options(6);
  gifRun.every = 2;
  gifRun.out = (dir / "a.gif").string();
  RenderOptions pngRun = gifRun;
  pngRun.out = (dir / "png").string();
  std::string error;
  ASSERT_EQ(RunRender(gifRun, &error), 0) << error;
  ASSERT_EQ(RunRender(pngRun, &error), 0) << error;

  const PlayedGif played = Play(dir / "a.gif");
  ASSERT_EQ(played.width, 640);
  ASSERT_EQ(played.height, 480);
  // Steps 2, 4 and 6. The frame indexes used below depend on this count, so a mismatch ends the
  // test here.
  ASSERT_EQ(played.rgbFrames.size(), 3u);
  // Two steps of one 54.925 ms tick each: 11 hundredths, rounded on the running total.
  EXPECT_EQ(played.delays, (std::vector<int>{11, 11, 11}));
  // Each composed frame shows exactly what the PNG of the same step shows.
  EXPECT_EQ(played.rgbFrames[0], ReadPngRgb(dir / "png" / "step-000002.png"));
  EXPECT_EQ(played.rgbFrames[2], ReadPngRgb(dir / "png" / "step-000006.png"));
  // If the scene stood still, the comparisons above would hold just as well; this shows that the
  // picture moved.
  EXPECT_NE(played.rgbFrames[0], played.rgbFrames[2]);
}

TEST_F(RendererTest, AFileNamedPngHoldsTheOneKeptStep) {
  RenderOptions one = Options(4);
  // Four steps with a stride of 4 keep step 4 alone, which is what a single picture can hold.
  one.every = 4;
  one.out = (dir / "one.png").string();
  RenderOptions folder = one;
  folder.out = (dir / "png").string();
  std::string error, summary;
  ASSERT_EQ(RunRender(one, &error, &summary), 0) << error;
  ASSERT_EQ(RunRender(folder, &error), 0) << error;
  // A folder called one.png would also exist, so the check is for a regular file.
  ASSERT_TRUE(fs::is_regular_file(dir / "one.png"));
  EXPECT_EQ(ReadPngRgb(dir / "one.png"), ReadPngRgb(dir / "png" / "step-000004.png"));
  EXPECT_NE(summary.find("1 frame to " + one.out), std::string::npos) << summary;

  // More than one kept step cannot go into one picture: refused before anything is written.
  RenderOptions many = one;
  many.out = (dir / "many.png").string();
  // Now steps 2 and 4 are both kept, one too many for a single file.
  many.every = 2;
  EXPECT_NE(RunRender(many, &error), 0);
  EXPECT_NE(error.find("one picture"), std::string::npos) << error;
  EXPECT_FALSE(fs::exists(dir / "many.png"));
}

// One line says what was written where, and how long it took.
TEST_F(RendererTest, SaysWhatItWrote) {
  struct Case {
    std::string out, trace;
    int steps, every;
    // Pieces of text that must all appear in the summary, in whatever order.
    std::vector<std::string> mentions;
  };
  const std::string folder = (dir / "frames").string(), gif = (dir / "a.gif").string(),
                    trace = (dir / "t.jsonl").string();
  // The frame count is steps divided by every: 6 / 2 = 3 in the first case. An empty out or trace
  // leaves that output out. In the last case the blank after "1 frame" rules out the plural.
  for (const Case& c : {Case{folder, "", 6, 2, {"3 frames", "folder " + folder}},
                        Case{gif, "", 3, 1, {"3 frames to " + gif}},
                        Case{"", trace, 2, 1, {"steps 0 to 2", trace}},
                        Case{folder, trace, 1, 1, {"1 frame ", folder, trace}}}) {
    RenderOptions o = Options(c.steps);
    o.every = c.every;
    o.out = c.out;
    o.trace = c.trace;
    std::string error, summary;
    ASSERT_EQ(RunRender(o, &error, &summary), 0) << error;
    EXPECT_TRUE(summary.starts_with("wrote ")) << summary;
    EXPECT_EQ(summary.find('\n'), std::string::npos) << summary;
    // Anchored at the end, so the time with its one decimal has to close the line.
    EXPECT_TRUE(std::regex_search(summary, std::regex(" in [0-9]+\\.[0-9] s$"))) << summary;
    for (const std::string& m : c.mentions) EXPECT_NE(summary.find(m), std::string::npos) << m << " in " << summary;
  }
}

TEST_F(RendererTest, SaysWhatItCannotRead) {
  RenderOptions o = Options(2);
  // A settings file that is named but missing makes the run fail, and the message has to name it.
  o.settingsFile = (dir / "missing.ini").string();
  o.out = (dir / "x").string();
  std::string error;
  EXPECT_NE(RunRender(o, &error), 0);
  EXPECT_NE(error.find("missing.ini"), std::string::npos) << error;
}

TEST_F(RendererTest, ReadsTheGivenSettings) {
  // The temporary stream is destroyed at the end of this statement, which flushes and closes the
  // file before RunRender reads it.
  std::ofstream(dir / "s.ini") << "[Animate]\nNumBalls=1015\nNumStars=20\n";
  RenderOptions o = Options(1);
  o.settingsFile = (dir / "s.ini").string();
  o.trace = (dir / "t.jsonl").string();
  std::string error;
  ASSERT_EQ(RunRender(o, &error), 0) << error;
  // The set-up line is enough, since the objects are already listed there. at() throws if the
  // trace is empty.
  const std::string line = Lines(dir / "t.jsonl").at(0);
  // Counts the objects that open between two keys, so next has to be the key that directly follows
  // table in the line. The banner's own rect comes after its key and is not counted among the
  // stars.
  const auto count = [&line](const std::string& table, const std::string& next) {
    const auto from = line.find("\"" + table + "\": [");
    const auto to = line.find("\"" + next + "\":");
    int n = 0;
    for (auto at = line.find("{\"rect\"", from); at != std::string::npos && at < to; at = line.find("{\"rect\"", at + 1)) ++n;
    return n;
  };
  // The stored NumBalls is a choice and not a count: 1015 stands for 16 chars. NumStars, in
  // contrast, is the count itself.
  EXPECT_EQ(count("chars", "bursts"), 16);
  EXPECT_EQ(count("stars", "banner"), 20);
}

}  // namespace
