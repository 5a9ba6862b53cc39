/*
 * Checks how colours become palette indices, first inside a logical palette and then on the
 * hardware. The first tests create palettes from short lists and query, read back and delete them
 * without a screen of their own. The hardware tests install a fresh screen, select a palette into
 * a screen DC and realize it, then compare the change count, the hardware entries and the index
 * that each logical entry maps to. Selection alone is not enough for the mappings they check:
 * realizing is the step that assigns hardware entries.
 */
#include <gtest/gtest.h>

#include <array>
#include <ostream>

#include "platform/Afx.h"
#include "platform/Gdi.h"
#include "platform/Screen.h"
#include "tests/platform/GdiTestSupport.h"

namespace {

struct NearestCase {
  const char* what;
  COLORREF color;
  UINT expected;
  friend void PrintTo(const NearestCase& c, std::ostream* os) { *os << c.what; }
};

class NearestIndex : public ::testing::TestWithParam<NearestCase> {};

TEST_P(NearestIndex, FollowsExactThenLowestThenNearest) {
  // The order of the entries carries the rules: black appears twice, at 1 and 2, and 255 stands
  // before 250, so a search that stops at the first near colour gives a wrong index.
  auto log = MakeLogPalette({{10, 10, 10, 0},
                             {0, 0, 0, 0},
                             {0, 0, 0, PC_NOCOLLAPSE},
                             {255, 0, 0, 0},
                             {250, 0, 0, 0},
                             {100, 0, 0, 0},
                             {110, 0, 0, 0}});
  CPalette palette;
  ASSERT_TRUE(palette.CreatePalette(log.get()));
  EXPECT_EQ(GetNearestPaletteIndex(palette, GetParam().color), GetParam().expected) << GetParam().what;
}

// For red 253 the entries 255 and 250 are 2 and 3 away, so index 3 wins. Red 105 is 5 away from
// both 100 and 110, and the tie goes to the lower index 5.
INSTANTIATE_TEST_SUITE_P(
    Rules, NearestIndex,
    ::testing::Values(NearestCase{"exact colour, lowest of two equal entries", RGB(0, 0, 0), 1},
                      NearestCase{"near colour goes to the nearest entry", RGB(12, 12, 12), 0},
                      NearestCase{"exact colour beats an earlier near one", RGB(250, 0, 0), 4},
                      NearestCase{"nearest of two by distance", RGB(253, 0, 0), 3},
                      NearestCase{"equal distance: the lower index", RGB(105, 0, 0), 5},
                      NearestCase{"flags are not compared", RGB(0, 0, 0), 1}));

TEST(NearestIndexOfIdentity, BlackIsEntryZeroAlthoughFreeEntriesAreBlack) {
  auto log = MakeIdentityLogPalette();
  // Now black stands at 0 and at 10 to 245. A search that let a later equal entry replace an
  // earlier one would answer 245.
  for (int i = 10; i < 246; ++i) log->palPalEntry[i] = PALETTEENTRY{0, 0, 0, PC_NOCOLLAPSE};
  CPalette palette;
  ASSERT_TRUE(palette.CreatePalette(log.get()));
  EXPECT_EQ(GetNearestPaletteIndex(palette, RGB(0, 0, 0)), 0u);
  EXPECT_EQ(GetNearestPaletteIndex(palette, RGB(255, 255, 255)), 255u);
}

TEST(PaletteObjects, CreateRefusesMalformedPalettes) {
  EXPECT_EQ(CreatePalette(nullptr), nullptr);
  auto empty = MakeLogPalette({});
  EXPECT_EQ(CreatePalette(empty.get()), nullptr);
  auto wrongVersion = MakeLogPalette({{1, 2, 3, 0}});
  // The version is the only defect: lists built the same way, with the version left at its
  // default, are accepted by the other tests.
  wrongVersion->palVersion = 0x200;
  EXPECT_EQ(CreatePalette(wrongVersion.get()), nullptr);
}

TEST(PaletteObjects, EntriesAndCountReadBack) {
  auto log = MakeLogPalette({{1, 2, 3, 0}, {4, 5, 6, PC_NOCOLLAPSE}, {7, 8, 9, 0}});
  HPALETTE palette = CreatePalette(log.get());
  ASSERT_NE(palette, nullptr);

  WORD count = 0;
  // The result is the number of bytes written, the size of a WORD, while the number of entries
  // goes into the buffer.
  EXPECT_EQ(GetObject(reinterpret_cast<HGDIOBJ>(palette), sizeof count, &count), 2);
  EXPECT_EQ(count, 3);
  // Without a buffer the call answers how many entries the palette has.
  EXPECT_EQ(GetPaletteEntries(palette, 0, 0, nullptr), 3u);

  std::array<PALETTEENTRY, 4> out{};
  EXPECT_EQ(GetPaletteEntries(palette, 1, 4, out.data()), 2u);  // clipped to the palette's end
  EXPECT_EQ(out[0], (PALETTEENTRY{4, 5, 6, PC_NOCOLLAPSE}));
  EXPECT_EQ(out[1], (PALETTEENTRY{7, 8, 9, 0}));
  // Index 3 is one past the last entry, so nothing is copied.
  EXPECT_EQ(GetPaletteEntries(palette, 3, 1, out.data()), 0u);

  EXPECT_TRUE(DeleteObject(reinterpret_cast<HGDIOBJ>(palette)));
  EXPECT_EQ(GetPaletteEntries(palette, 0, 1, out.data()), 0u) << "a deleted handle is not found";
  // Zero is a valid index, so a failed lookup needs a value of its own.
  EXPECT_EQ(GetNearestPaletteIndex(palette, RGB(1, 2, 3)), CLR_INVALID);
  EXPECT_FALSE(DeleteObject(reinterpret_cast<HGDIOBJ>(palette)));
}

TEST(StockObjects, DefaultPaletteHoldsTheStaticColoursAndCannotBeDeleted) {
  HGDIOBJ stock = GetStockObject(DEFAULT_PALETTE);
  ASSERT_NE(stock, nullptr);
  EXPECT_EQ(GetStockObject(DEFAULT_PALETTE), stock);
  WORD count = 0;
  EXPECT_EQ(GetObject(stock, sizeof count, &count), 2);
  EXPECT_EQ(count, 20);
  std::array<PALETTEENTRY, 20> entries{};
  ASSERT_EQ(GetPaletteEntries(reinterpret_cast<HPALETTE>(stock), 0, 20, entries.data()), 20u);
  for (int i = 0; i < 20; ++i) EXPECT_EQ(entries[i], kStaticColors[i]) << i;

  for (int which : {WHITE_BRUSH, LTGRAY_BRUSH, GRAY_BRUSH, DKGRAY_BRUSH, BLACK_BRUSH, NULL_BRUSH, DEFAULT_PALETTE}) {
    ASSERT_NE(GetStockObject(which), nullptr) << which;
    // A refusal has to leave the object usable, which the entry count after the loop confirms for
    // the palette.
    EXPECT_FALSE(DeleteObject(GetStockObject(which))) << which;
  }
  EXPECT_EQ(GetPaletteEntries(reinterpret_cast<HPALETTE>(stock), 0, 0, nullptr), 20u) << "still alive";
  EXPECT_EQ(GetStockObject(-1), nullptr);
  EXPECT_EQ(GetStockObject(14), nullptr);
}

using HardwarePalette = FreshScreen;

TEST_F(HardwarePalette, StartsWithTheStaticColoursAndBlackBetween) {
  HDC screen = GetDC(nullptr);
  ASSERT_NE(screen, nullptr);
  std::array<PALETTEENTRY, 256> system{};
  EXPECT_EQ(GetSystemPaletteEntries(screen, 0, 256, system.data()), 256u);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(system[i], kStaticColors[i]) << i;
  // The twenty static colours are split between both ends of the hardware palette: the first ten
  // at 0 to 9, the others at 246 to 255. Subtracting 236 turns 246 into 10 and 255 into 19.
  for (int i = 246; i < 256; ++i) EXPECT_EQ(system[i], kStaticColors[i - 236]) << i;
  for (int i = 10; i < 246; ++i) EXPECT_EQ(system[i], (PALETTEENTRY{0, 0, 0, 0})) << i;
  EXPECT_EQ(system[9], (PALETTEENTRY{166, 202, 240, 0}));
  EXPECT_EQ(system[247], (PALETTEENTRY{160, 160, 164, 0}));

  std::array<PALETTEENTRY, 4> tail{};
  // Only 254 and 255 exist from here on, so two of the four entries asked for are copied.
  EXPECT_EQ(GetSystemPaletteEntries(screen, 254, 4, tail.data()), 2u);
  EXPECT_EQ(tail[1], (PALETTEENTRY{255, 255, 255, 0}));
  EXPECT_EQ(ReleaseDC(nullptr, screen), 1);
  EXPECT_EQ(GetSystemPaletteEntries(screen, 0, 256, system.data()), 0u) << "released DC";
  EXPECT_EQ(ReleaseDC(nullptr, screen), 0);
}

TEST_F(HardwarePalette, IdentityPaletteLandsEveryEntryOnItsOwnIndex) {
  auto log = MakeIdentityLogPalette();
  log->palPalEntry[10] = PALETTEENTRY{0, 0, 0, PC_NOCOLLAPSE};        // equals static black, must not collapse
  log->palPalEntry[11] = PALETTEENTRY{255, 255, 255, PC_NOCOLLAPSE};  // equals static white
  CPalette palette;
  ASSERT_TRUE(palette.CreatePalette(log.get()));
  HDC screen = GetDC(nullptr);
  // Installing the screen may have left dirt behind. It is taken first, so that the palette change
  // seen later is due to the realization.
  TakeDirtyRects();
  ASSERT_FALSE(TheScreen().HasDirty());

  EXPECT_EQ(SelectPalette(screen, palette, FALSE), reinterpret_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE)));
  const UINT changed = RealizePalette(screen);
  // There are 236 free entries, 10 to 245, and the one that stays black is not counted as changed.
  EXPECT_EQ(changed, 235u) << "every free entry but entry 10, which stays black";
  EXPECT_TRUE(TheScreen().PaletteChanged());

  const auto& hardware = TheScreen().HardwarePalette();
  for (int i = 0; i < 256; ++i) {
    // Only the colours are compared, because the hardware entries do not carry the PC_NOCOLLAPSE
    // flag of the logical ones.
    EXPECT_TRUE(SameRgb(hardware[i], log->palPalEntry[i])) << i;
    EXPECT_EQ(GetDCColorIndex(screen, PALETTEINDEX(static_cast<WORD>(i))), i) << i;
  }
  TakeDirtyRects();
  EXPECT_EQ(RealizePalette(screen), 0u) << "realising it again changes nothing";
  EXPECT_FALSE(TheScreen().HasDirty());
  ReleaseDC(nullptr, screen);
}

TEST_F(HardwarePalette, OtherPalettesFillFreeEntriesInOrderAndShareStaticColours) {
  auto log = MakeLogPalette({{0, 0, 0, 0},                // static black: shares entry 0
                             {1, 2, 3, 0},                // first free entry
                             {1, 2, 3, 0},                // same colour again: shares it
                             {1, 2, 3, PC_NOCOLLAPSE},    // asks for its own entry
                             {255, 255, 255, 0},          // static white
                             {192, 192, 192, PC_NOCOLLAPSE},
                             {7, 0, 0, PC_EXPLICIT}});    // names hardware entry 7
  CPalette palette;
  ASSERT_TRUE(palette.CreatePalette(log.get()));
  HDC screen = GetDC(nullptr);
  SelectPalette(screen, palette, FALSE);
  // Entries 10, 11 and 12 change. The shared colours and the explicit entry need no hardware entry
  // of their own.
  EXPECT_EQ(RealizePalette(screen), 3u);

  // Logical entries 1 and 2 share 10, while the flag gives entry 3 its own 11 despite the equal
  // colour. Entry 5 equals the static grey at 7 and still takes 12, again because of the flag.
  const std::array<int, 7> expected{0, 10, 10, 11, 255, 12, 7};
  for (int i = 0; i < 7; ++i) EXPECT_EQ(GetDCColorIndex(screen, PALETTEINDEX(static_cast<WORD>(i))), expected[i]) << i;
  const auto& hardware = TheScreen().HardwarePalette();
  EXPECT_EQ(hardware[10], (PALETTEENTRY{1, 2, 3, 0}));
  EXPECT_EQ(hardware[11], (PALETTEENTRY{1, 2, 3, 0}));
  EXPECT_EQ(hardware[12], (PALETTEENTRY{192, 192, 192, 0}));
  EXPECT_EQ(hardware[13], (PALETTEENTRY{0, 0, 0, 0}));
  // An explicit entry uses its red value as an index, not as a colour, so (7, 0, 0) must not be
  // written into the hardware.
  EXPECT_EQ(hardware[7], kStaticColors[7]);
  ReleaseDC(nullptr, screen);
}

TEST_F(HardwarePalette, EntriesBeyondTheFreeOnesTakeTheNearestColour) {
  auto log = std::make_unique<LOGPALETTE>();
  log->palNumEntries = 256;
  // All 256 colours differ and carry the flag, so they compete for 236 free entries and the last
  // 20 find none.
  for (int i = 0; i < 256; ++i) log->palPalEntry[i] = PALETTEENTRY{static_cast<BYTE>(i), 1, 1, PC_NOCOLLAPSE};
  CPalette palette;
  ASSERT_TRUE(palette.CreatePalette(log.get()));
  HDC screen = GetDC(nullptr);
  SelectPalette(screen, palette, FALSE);
  EXPECT_EQ(RealizePalette(screen), 236u);
  EXPECT_EQ(GetDCColorIndex(screen, PALETTEINDEX(0)), 10);
  // Logical entry 235 takes the last free one, 10 + 235 = 245.
  EXPECT_EQ(GetDCColorIndex(screen, PALETTEINDEX(235)), 245);
  EXPECT_EQ(GetDCColorIndex(screen, PALETTEINDEX(236)), 245) << "(236,1,1) is nearest to (235,1,1)";
  // Static red (255, 0, 0) is off by 1 in green and blue, whereas the last entry placed, (235, 1,
  // 1), is off by 20 in red.
  EXPECT_EQ(GetDCColorIndex(screen, PALETTEINDEX(255)), 249) << "(255,1,1) is nearest to static red";
  for (int i = 0; i < 10; ++i) EXPECT_EQ(TheScreen().HardwarePalette()[i], kStaticColors[i]) << "static colours stay";
  ReleaseDC(nullptr, screen);
}

TEST_F(HardwarePalette, BackgroundRealisationMapsToExistingEntries) {
  auto log = MakeLogPalette({{1, 2, 3, PC_NOCOLLAPSE}, {254, 250, 241, 0}, {128, 0, 0, 0}});
  CPalette palette;
  ASSERT_TRUE(palette.CreatePalette(log.get()));
  HDC screen = GetDC(nullptr);
  // A copy, not a reference: bound to the live palette, the comparison below would hold whatever
  // changed.
  const auto before = TheScreen().HardwarePalette();
  // TRUE selects the palette for the background, where realizing may only map to colours that are
  // already there.
  SelectPalette(screen, palette, TRUE);
  EXPECT_EQ(RealizePalette(screen), 0u);
  EXPECT_EQ(TheScreen().HardwarePalette(), before);
  // Even PC_NOCOLLAPSE gets no entry of its own here; (1, 2, 3) falls to static black.
  EXPECT_EQ(GetDCColorIndex(screen, PALETTEINDEX(0)), 0);
  EXPECT_EQ(GetDCColorIndex(screen, PALETTEINDEX(1)), 246) << "(255,251,240) is the nearest";
  EXPECT_EQ(GetDCColorIndex(screen, PALETTEINDEX(2)), 1);
  // Red 120 is 8 away from the static dark red (128, 0, 0) at index 1.
  EXPECT_EQ(GetDCColorIndex(screen, PALETTERGB(120, 0, 0)), 1);
  ReleaseDC(nullptr, screen);
}

TEST_F(HardwarePalette, PlainColoursDrawWithTheNearestHardwareEntry) {
  HDC screen = GetDC(nullptr);
  EXPECT_EQ(GetDCColorIndex(screen, RGB(0, 0, 0)), 0);
  EXPECT_EQ(GetDCColorIndex(screen, RGB(192, 192, 192)), 7);
  EXPECT_EQ(GetDCColorIndex(screen, RGB(255, 255, 255)), 255);
  EXPECT_EQ(GetDCColorIndex(screen, RGB(250, 5, 5)), 249);
  ReleaseDC(nullptr, screen);
}

TEST_F(HardwarePalette, SelectPaletteRefusesUnknownHandlesAndDeletedPalettesFallBack) {
  HDC screen = GetDC(nullptr);
  // The handle names a live object, but a brush is not a palette.
  EXPECT_EQ(SelectPalette(screen, reinterpret_cast<HPALETTE>(GetStockObject(BLACK_BRUSH)), FALSE), nullptr);
  EXPECT_EQ(SelectPalette(nullptr, reinterpret_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE)), FALSE), nullptr);

  auto log = MakeLogPalette({{1, 2, 3, 0}});
  HPALETTE palette = CreatePalette(log.get());
  SelectPalette(screen, palette, FALSE);
  // Unlike a bitmap, a palette can be deleted while it is selected, so the DC has to cope with
  // losing it.
  EXPECT_TRUE(DeleteObject(reinterpret_cast<HGDIOBJ>(palette)));
  EXPECT_EQ(RealizePalette(screen), 0u) << "the DC draws with the default palette now";
  // The deleted palette had a single entry. Index 19 answers 255 because it is now the last entry
  // of the default palette, white.
  EXPECT_EQ(GetDCColorIndex(screen, PALETTEINDEX(19)), 255);
  // Zero already means that nothing changed, so a missing DC is reported by a separate value.
  EXPECT_EQ(RealizePalette(nullptr), GDI_ERROR);
  ReleaseDC(nullptr, screen);
}

}  // namespace
