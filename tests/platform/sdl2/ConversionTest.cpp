// The pure parts of the desktop backend: scale choice, typed text, and the
// conversion of screen rectangles through the palette.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "platform/Screen.h"
#include "platform/sdl2/DisplayScale.h"
#include "platform/sdl2/PaletteConversion.h"
#include "platform/sdl2/Windows1252.h"

namespace {

struct ScaleCase {
  int width, height, scale;
};

TEST(DisplayScaleTest, LargestWholeScaleAtWhichTheSceneFits) {
  const ScaleCase cases[] = {
      {800, 600, 1},   {1024, 768, 1},  {1280, 1024, 1}, {1920, 1080, 1}, {2047, 1536, 1},
      {2048, 1536, 2}, {2560, 1440, 1}, {3840, 2160, 2}, {3072, 2304, 3}, {5120, 2880, 3},
  };
  for (const ScaleCase& c : cases)
    EXPECT_EQ(DisplayScale(c.width, c.height), c.scale) << c.width << " x " << c.height;
}

struct TextCase {
  const char* utf8;
  const char* expected;
};

TEST(Utf8ToWindows1252Test, KeepsWhatTheCodePageHoldsAndDropsTheRest) {
  const TextCase cases[] = {
      {"abc", "abc"},
      {"\xC3\xA9t\xC3\xA9", "\xE9t\xE9"},        // é
      {"\xE2\x82\xAC", "\x80"},                  // euro sign
      {"\xE2\x80\x94", "\x97"},                  // em dash
      {"\xC5\xB8", "\x9F"},                      // Y with diaeresis
      {"a\xE4\xB8\xAD" "b", "ab"},               // a CJK character is dropped
      {"\xF0\x9F\x98\x80!", "!"},                // an emoji is dropped
      {"\xC2\x81", ""},                          // C1 control, unassigned in the code page
      {"x\x80y", "xy"},                          // stray continuation byte
      {"\xC3", ""},                              // truncated sequence
      {"\xC0\xAF", ""},                          // overlong slash
      {"\xE2\x82" "A", "A"},                     // broken sequence resynchronises
  };
  for (const TextCase& c : cases) EXPECT_EQ(Utf8ToWindows1252(c.utf8), c.expected) << c.utf8;
}

class ConvertAreaTest : public ::testing::Test {
 protected:
  ConvertAreaTest() : screen(9, 5) {
    for (int i = 0; i < 256; ++i) palette[i] = PALETTEENTRY{BYTE(i), BYTE(255 - i), BYTE(i * 7), 0};
    for (int y = 0; y < screen.Height(); ++y)
      for (int x = 0; x < screen.Width(); ++x) screen.Row(y)[x] = static_cast<std::uint8_t>(y * 16 + x);
    table = MakePixelTable(palette, PixelLayout{});
  }

  std::uint32_t Expected(int x, int y) const {
    const PALETTEENTRY& e = palette[screen.At(x, y)];
    return (std::uint32_t{e.peRed} << 16) | (std::uint32_t{e.peGreen} << 8) | e.peBlue;
  }

  PaletteScreen screen;
  Palette256 palette{};
  PixelTable table{};
};

TEST_F(ConvertAreaTest, RowFormsAgreeWithThePlainOneAtEveryLength) {
  const PairTable pairs(table);
  std::vector<std::uint8_t> src(37);
  for (std::size_t i = 0; i < src.size(); ++i) src[i] = static_cast<std::uint8_t>(i * 37 + 11);
  for (int n = 0; n <= static_cast<int>(src.size()); ++n) {
    std::vector<std::uint32_t> plain(n + 1, 0xDEADBEEF), single(n + 1, 0xDEADBEEF), paired(n + 1, 0xDEADBEEF);
    ConvertRowPlain(src.data(), plain.data(), n, palette, PixelLayout{});
    ConvertRow(src.data(), single.data(), n, table);
    pairs.ConvertRow(src.data(), paired.data(), n);
    EXPECT_EQ(single, plain) << n;
    EXPECT_EQ(paired, plain) << n;  // the guard word past the end is untouched too
  }
}

// Every vector form the processor runs, against the plain one: random pixels and palette,
// every length up to 300 and every source alignment within a cache line and destination
// alignment within 64 bytes, with guard words on both sides left alone.
TEST(RowConverterTest, EveryVariantWritesWhatThePlainFormDoes) {
  std::mt19937 random(17);
  Palette256 palette{};
  for (auto& e : palette) e = PALETTEENTRY{BYTE(random()), BYTE(random()), BYTE(random()), BYTE(random())};
  const PixelLayout layouts[] = {PixelLayout{}, PixelLayout{0, 8, 16}, PixelLayout{24, 16, 8}};
  std::vector<std::uint8_t> src(300 + 64);
  for (auto& b : src) b = static_cast<std::uint8_t>(random());
  constexpr std::uint32_t kGuard = 0xDEADBEEF;
  int ran = 0;
  for (const RowConverter::Variant& variant : RowConverter::Variants()) {
    if (!variant.supported()) continue;
    ++ran;
    for (const PixelLayout& layout : layouts) {
      const RowConverter converter(MakePixelTable(palette, layout), variant);
      std::vector<std::uint32_t> expected(300 + 32), got(300 + 32);
      for (int n = 1; n <= 300; ++n)
        for (int srcOffset = 0; srcOffset < 64; srcOffset += (n < 80 ? 1 : 7))
          for (int dstOffset = 1; dstOffset <= 16; dstOffset += (n < 80 ? 1 : 5)) {
            std::fill(expected.begin(), expected.end(), kGuard);
            std::fill(got.begin(), got.end(), kGuard);
            ConvertRowPlain(src.data() + srcOffset, expected.data() + dstOffset, n, palette, layout);
            converter.ConvertRow(src.data() + srcOffset, got.data() + dstOffset, n);
            ASSERT_EQ(got, expected) << variant.name << " n " << n << " src +" << srcOffset << " dst +" << dstOffset
                                     << " red shift " << layout.redShift;
          }
    }
  }
  EXPECT_GE(ran, 1);
}

// All 32 bits of an entry are carried, not just the colour bytes: a table of random words.
TEST(RowConverterTest, EveryVariantCarriesWholeEntries) {
  std::mt19937 random(29);
  PixelTable table{};
  for (auto& t : table) t = static_cast<std::uint32_t>(random());
  std::vector<std::uint8_t> src(256 * 3);
  for (std::size_t i = 0; i < src.size(); ++i) src[i] = static_cast<std::uint8_t>(i < 256 ? i : random());
  for (const RowConverter::Variant& variant : RowConverter::Variants()) {
    if (!variant.supported()) continue;
    const RowConverter converter(table, variant);
    std::vector<std::uint32_t> got(src.size(), 0);
    converter.ConvertRow(src.data(), got.data(), static_cast<int>(src.size()));
    for (std::size_t i = 0; i < src.size(); ++i) ASSERT_EQ(got[i], table[src[i]]) << variant.name << " pixel " << i;
  }
}

TEST(RowConverterTest, EveryClassChoosesBuiltInVariantsAndNeverStreamsATargetReadBack) {
  std::vector<ProcessorClass> classes = {ProcessorClass::Portable};
#if defined(__x86_64__)
  classes.insert(classes.end(), {ProcessorClass::Sse2, ProcessorClass::Avx2, ProcessorClass::Avx512bw});
#endif
  for (ProcessorClass c : classes) {
    const RowConverter::Choice choice = RowConverter::ChoiceFor(c);
    // A misspelt name would quietly leave the class with the scalar form.
    for (const char* name : choice.handedOn) {
      if (!name) continue;
      EXPECT_NE(RowConverter::Named(name), nullptr) << ProcessorClassName(c) << ": " << name;
    }
    for (const char* name : choice.readBack) {
      if (!name) continue;
      const RowConverter::Variant* variant = RowConverter::Named(name);
      ASSERT_NE(variant, nullptr) << ProcessorClassName(c) << ": " << name;
      EXPECT_FALSE(variant->streams) << ProcessorClassName(c) << ": " << name;
    }
  }
  EXPECT_TRUE(RowConverter::Best().supported());
  EXPECT_TRUE(RowConverter::BestCached().supported());
  EXPECT_FALSE(RowConverter::BestCached().streams);
  // Names this processor cannot run, or that are not built in, leave the scalar form.
  const char* const unknown[] = {"no_such_variant", nullptr};
  EXPECT_STREQ(RowConverter::FirstRunnable(unknown).name, "scalar");
}

// Whole areas through every variant: wide and narrow, clipped by the screen and by the
// target, scaled or not, written where the table form writes them and nowhere else.
TEST(RowConverterTest, AreasMatchTheTableFormAtEveryScale) {
  std::mt19937 random(41);
  PaletteScreen screen(230, 40);
  for (int y = 0; y < screen.Height(); ++y)
    for (int x = 0; x < screen.Width(); ++x) screen.Row(y)[x] = static_cast<std::uint8_t>(random());
  PixelTable table{};
  for (auto& t : table) t = static_cast<std::uint32_t>(random());
  const RECT areas[] = {{0, 0, 230, 40}, {3, 2, 200, 9}, {-5, -5, 17, 3}, {150, 30, 300, 60}, {64, 1, 128, 2}, {7, 7, 8, 30}};
  constexpr int kW = 260, kH = 50;
  int converted = 0;
  for (const RowConverter::Variant& variant : RowConverter::Variants()) {
    if (!variant.supported()) continue;
    const RowConverter converter(table, variant);
    for (int scale = 1; scale <= 2; ++scale)
      for (const RECT& area : areas) {
        std::vector<std::uint32_t> expected(kW * kH, 7), got(kW * kH, 7);
        const RECT a = ConvertArea(screen, area, table, nullptr, 2, 1, scale,
                                   reinterpret_cast<std::uint8_t*>(expected.data()), kW * 4, kW, kH);
        const RECT b = ConvertArea(screen, area, converter, 2, 1, scale, reinterpret_cast<std::uint8_t*>(got.data()),
                                   kW * 4, kW, kH);
        const std::string what = std::string(variant.name) + " scale " + std::to_string(scale) + " area " +
                                 std::to_string(area.left) + "," + std::to_string(area.top);
        EXPECT_EQ(a, b) << what;
        EXPECT_TRUE(got == expected) << what;
        if (a.right > a.left && a.bottom > a.top) {
          ++converted;
          EXPECT_NE(got, std::vector<std::uint32_t>(kW * kH, 7)) << what << ": something was converted";
        }
      }
  }
  EXPECT_GE(converted, 10);
}

TEST_F(ConvertAreaTest, WritesOnlyTheAreaAtItsPlaceInTheTarget) {
  for (const bool usePairs : {false, true}) {
    const PairTable pairs(table);
    std::vector<std::uint32_t> target(9 * 5, 0);
    const RECT done = ConvertArea(screen, RECT{2, 1, 7, 4}, table, usePairs ? &pairs : nullptr, 0, 0, 1,
                                  reinterpret_cast<std::uint8_t*>(target.data()), 9 * 4, 9, 5);
    EXPECT_EQ(done, (RECT{2, 1, 7, 4}));
    for (int y = 0; y < 5; ++y)
      for (int x = 0; x < 9; ++x) {
        const bool inside = x >= 2 && x < 7 && y >= 1 && y < 4;
        EXPECT_EQ(target[y * 9 + x], inside ? Expected(x, y) : 0u) << x << "," << y << " pairs " << usePairs;
      }
  }
}

TEST_F(ConvertAreaTest, ScaledAreaRepeatsEachPixelAndHonoursTheOrigin) {
  // The target shows screen pixel (3, 1) at its top-left, each pixel as 2 x 2.
  constexpr int kW = 8, kH = 6;
  std::vector<std::uint32_t> target(kW * kH, 0);
  const RECT done = ConvertArea(screen, RECT{0, 0, 9, 5}, table, nullptr, 3, 1, 2,
                                reinterpret_cast<std::uint8_t*>(target.data()), kW * 4, kW, kH);
  EXPECT_EQ(done, (RECT{0, 0, 8, 6}));
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) EXPECT_EQ(target[y * kW + x], Expected(3 + x / 2, 1 + y / 2)) << x << "," << y;
}

TEST_F(ConvertAreaTest, ClipsToTheScreenAndToATargetThatIsTooSmall) {
  constexpr int kW = 5, kH = 3;  // one pixel short of showing a second scaled column
  std::vector<std::uint32_t> target(kW * kH + 1, 0xDEADBEEF);
  const RECT done = ConvertArea(screen, RECT{-4, -4, 40, 40}, table, nullptr, 7, 3, 2,
                                reinterpret_cast<std::uint8_t*>(target.data()), kW * 4, kW, kH);
  // Screen pixels 7..8 across and row 3 down fit as whole 2 x 2 blocks: 4 x 2 target pixels.
  EXPECT_EQ(done, (RECT{0, 0, 4, 2}));
  EXPECT_EQ(target[0], Expected(7, 3));
  EXPECT_EQ(target[3], Expected(8, 3));
  EXPECT_EQ(target[4], 0xDEADBEEFu);           // the column that is only half there
  EXPECT_EQ(target[2 * kW], 0xDEADBEEFu);      // the row that is only half there
  EXPECT_EQ(target[kW * kH], 0xDEADBEEFu);     // nothing past the end
  EXPECT_EQ(ConvertArea(screen, RECT{3, 3, 3, 4}, table, nullptr, 0, 0, 1,
                        reinterpret_cast<std::uint8_t*>(target.data()), kW * 4, kW, kH),
            RECT{});
}

// Widening to whole lines of the target: where the lines fall depends on the target's address
// and on which screen column its first pixel shows.
TEST(WidenToTargetLinesTest, KnownCases) {
  alignas(64) static std::uint8_t target[64 * 16];
  const RECT screen{0, 0, 1024, 768};
  struct Case {
    const char* what;
    RECT area;
    RECT bounds;
    int originX;
    std::size_t offset;  // of the target's first pixel from a line start, in bytes
    int pitch;
    RECT widened;
  } cases[] = {
      {"lines start at column 0", {13, 5, 100, 9}, screen, 0, 0, 4096, {0, 5, 112, 9}},
      {"already whole lines", {16, 0, 64, 1}, screen, 0, 0, 4096, {16, 0, 64, 1}},
      {"the target shows column 3 first", {13, 5, 100, 9}, screen, 3, 0, 4096, {3, 5, 115, 9}},
      {"the target starts one pixel into a line", {20, 5, 100, 9}, screen, 0, 4, 4096, {15, 5, 111, 9}},
      {"held to the bounds", {5, 2, 1020, 3}, RECT{2, 0, 1018, 768}, 0, 0, 4096, {2, 2, 1018, 3}},
      {"rows that meet the lines differently", {13, 5, 100, 9}, screen, 0, 0, 5464, {13, 5, 100, 9}},
      {"pixels off 4-byte steps", {13, 5, 100, 9}, screen, 0, 2, 4096, {13, 5, 100, 9}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(WidenToTargetLines(c.area, c.bounds, c.originX, target + c.offset, c.pitch), c.widened) << c.what;
}

// Random areas, origins and target offsets: the widened area holds the area, stays in the
// bounds, and each of its ends is a line boundary of the target or an edge of the bounds.
TEST(WidenToTargetLinesTest, RandomAreasEndOnLinesOrBounds) {
  alignas(64) static std::uint8_t target[64 * 16];
  std::mt19937 random(43);
  const RECT bounds{7, 0, 1000, 768};
  for (int i = 0; i < 2000; ++i) {
    const int left = bounds.left + static_cast<int>(random() % 990);
    const int right = std::min<int>(bounds.right, left + 1 + static_cast<int>(random() % 200));
    const RECT area{static_cast<std::int16_t>(left), 3, static_cast<std::int16_t>(right), 9};
    const int originX = static_cast<int>(random() % 40);
    const std::size_t offset = 4 * (random() % 16);
    const RECT w = WidenToTargetLines(area, bounds, originX, target + offset, 64 * 80);
    ASSERT_LE(w.left, area.left);
    ASSERT_GE(w.right, area.right);
    ASSERT_GE(w.left, bounds.left);
    ASSERT_LE(w.right, bounds.right);
    ASSERT_EQ(w.top, area.top);
    ASSERT_EQ(w.bottom, area.bottom);
    const auto onLine = [&](int x) { return (offset + static_cast<std::size_t>(x - originX) * 4) % 64 == 0; };
    EXPECT_TRUE(w.left == bounds.left || onLine(w.left)) << i;
    EXPECT_TRUE(w.right == bounds.right || onLine(w.right)) << i;
    EXPECT_LT(area.left - w.left, 16);
    EXPECT_LT(w.right - area.right, 16);
  }
}

}  // namespace

