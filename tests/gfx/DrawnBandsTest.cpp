#include "gfx/DrawnBands.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "gfx/OpaqueSpans.h"
#include "tests/gfx/DibTestSupport.h"

namespace {

constexpr int kSurfaceWidth = 640;
constexpr int kSurfaceHeight = 480;
constexpr int kRows = DrawnBands::kRowsPerBand;

using Bands = std::vector<RECT>;

// What a record must hold, worked out from the pixels: for each surface band the picture
// reaches, the picture's rows there that hold opaque pixels and the columns from the first to
// the end of the last of them, placed, then clipped to the surface; a band with none left
// holds nothing (left >= right), and a record with nothing in any band is empty.
Bands Expected(const Image8& picture, int x, int y) {
  const int top = std::max(y, 0), bottom = std::min(y + picture.Height(), kSurfaceHeight);
  Bands out;
  if (top >= bottom) return out;
  bool any = false;
  for (int bandTop = top / kRows * kRows; bandTop < bottom; bandTop += kRows) {
    int rowTop = -1, rowBottom = -1, first = 0x7FFF, end = -1;
    for (int sy = std::max(bandTop, top); sy < std::min(bandTop + kRows, bottom); ++sy) {
      for (int px = 0; px < picture.Width(); ++px) {
        if (picture.At(px, sy - y) == 0) continue;
        if (rowTop < 0) rowTop = sy;
        rowBottom = sy + 1;
        first = std::min(first, px);
        end = std::max(end, px + 1);
      }
    }
    const int left = std::max(x + first, 0), right = std::min(x + end, kSurfaceWidth);
    if (rowTop >= 0 && left < right) {
      any = true;
      out.push_back(RECT{static_cast<std::int16_t>(left), static_cast<std::int16_t>(rowTop),
                         static_cast<std::int16_t>(right), static_cast<std::int16_t>(rowBottom)});
    } else {
      out.push_back(RECT{0, 0, 0, 0});
    }
  }
  if (!any) out.clear();
  return out;
}

// The record's bands, an empty one as (0, 0, 0, 0) whatever its rows.
Bands Recorded(const DrawnBands& d) {
  Bands out;
  for (const DrawnBands::Band& b : d.Bands())
    out.push_back(b.left < b.right ? RECT{b.left, b.top, b.right, b.bottom} : RECT{0, 0, 0, 0});
  return out;
}

std::string Show(const Bands& bands) {
  std::string s;
  for (const RECT& r : bands)
    s += "(" + std::to_string(r.left) + "," + std::to_string(r.top) + ")-(" + std::to_string(r.right) + "," +
         std::to_string(r.bottom) + ") ";
  return s;
}

// A ragged silhouette: each row opaque over a run of its own, some rows wholly transparent.
Image8 Silhouette(int width, int height, unsigned seed) {
  Image8 img(width, height, false);
  std::mt19937 random(seed);
  for (int y = 0; y < height; ++y) {
    if (random() % 7 == 0) continue;
    const int a = static_cast<int>(random() % width), b = static_cast<int>(random() % width);
    for (int x = std::min(a, b); x <= std::max(a, b); ++x) img.At(x, y) = 5;
  }
  return img;
}

// Pictures short enough for the bands held in the object and tall enough to need more, each
// placed wholly inside and clipped on every side, recorded one after another into the same
// record: a short one after a tall one must not keep the tall one's bands.
TEST(DrawnBandsTest, RecordsEachBandsOpaqueHullWhateverThePictureHeight) {
  const struct Picture {
    int width, height;
  } pictures[] = {{21, 20}, {89, 159}, {40, 224}, {30, 300}, {17, 470}};
  const struct Place {
    const char* what;
    int x, y;
  } places[] = {{"inside", 100, 37}, {"on a band's first row", 5, 64}, {"off the top", 3, -50},
                {"off the bottom", 40, 300}, {"off the left", -10, 10}, {"off the right", 620, 3}};
  DrawnBands record;
  record.Reserve(470);
  unsigned seed = 1;
  for (int round = 0; round < 2; ++round) {
    for (const Picture& p : pictures) {
      const Image8 picture = Silhouette(p.width, p.height, seed++);
      OpaqueSpans index;
      ASSERT_TRUE(index.Make(&picture.header, picture.bits.data(), 0));
      for (const Place& at : places) {
        const OpaqueSpans* const indexed = &index;
        for (const OpaqueSpans* spans : {indexed, static_cast<const OpaqueSpans*>(nullptr)}) {
          record.Record(spans, p.width, p.height, at.x, at.y, kSurfaceWidth, kSurfaceHeight);
          if (!spans) {
            // Without an index every row counts across the picture's whole width.
            Image8 solid(p.width, p.height, false);
            std::fill(solid.bits.begin(), solid.bits.end(), 1);
            EXPECT_EQ(Show(Recorded(record)), Show(Expected(solid, at.x, at.y)))
                << p.width << "x" << p.height << " " << at.what << ", no index";
            continue;
          }
          EXPECT_EQ(Show(Recorded(record)), Show(Expected(picture, at.x, at.y)))
              << p.width << "x" << p.height << " " << at.what;
        }
      }
    }
  }
}

// The union of two records, one of a picture needing more bands than the object holds: each
// surface band either reaches appears once, holding both's pixels there.
TEST(DrawnBandsTest, TheUnionOfATallAndAShortRecordHoldsBothInEachBand) {
  const Image8 tall = Silhouette(30, 300, 7), shortOne = Silhouette(89, 159, 8);
  OpaqueSpans tallIndex, shortIndex;
  ASSERT_TRUE(tallIndex.Make(&tall.header, tall.bits.data(), 0));
  ASSERT_TRUE(shortIndex.Make(&shortOne.header, shortOne.bits.data(), 0));
  DrawnBands a, b;
  a.Reserve(300);
  a.Record(&tallIndex, 30, 300, 50, 10, kSurfaceWidth, kSurfaceHeight);
  b.Record(&shortIndex, 89, 159, 200, 250, kSurfaceWidth, kSurfaceHeight);
  std::vector<RECT> got;
  DrawnBands::AppendUnion(a, b, got);
  // Worked out band by band from the two expected records.
  const Bands ea = Expected(tall, 50, 10), eb = Expected(shortOne, 200, 250);
  std::vector<RECT> want;
  for (int band = 0; band * kRows < kSurfaceHeight; ++band) {
    RECT r{0x7FFF, 0x7FFF, -1, -1};
    const auto take = [&](const Bands& e, int first) {
      const int i = band - first;
      if (i < 0 || i >= static_cast<int>(e.size()) || e[i].left >= e[i].right) return;
      r.left = std::min(r.left, e[i].left);
      r.top = std::min(r.top, e[i].top);
      r.right = std::max(r.right, e[i].right);
      r.bottom = std::max(r.bottom, e[i].bottom);
    };
    take(ea, 10 / kRows);
    take(eb, 250 / kRows);
    if (r.left < r.right) want.push_back(r);
  }
  EXPECT_EQ(Show(got), Show(want));
  EXPECT_GT(a.Bands().size(), 8u) << "the tall picture should need more bands than the object holds";
}

}  // namespace
