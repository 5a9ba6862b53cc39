// The program's resources, registered afresh for each test.
#pragma once

#include <gtest/gtest.h>

#include <set>
#include <tuple>

#include "platform/Resources.h"
#include "res/ProgramResources.h"
#include "res/ResourceIds.h"
#include "tools/common/DibReader.h"

class ProgramResourcesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Clears first as well, so resources registered by an earlier test in the same process cannot
    // leak in.
    ClearResources();
    RegisterProgramResources();
  }
  void TearDown() override { ClearResources(); }

  static std::span<const std::uint8_t> Bytes(const ResName& type, int id) {
    HRSRC r = FindResource(nullptr, id, type);
    // A missing resource gives an empty span, which then fails the caller's size or parse check.
    return r ? ResourceBytes(r) : std::span<const std::uint8_t>{};
  }
  static DibView Bitmap(int id) {
    auto dib = ParsePackedDib(Bytes(RT_BITMAP, id));
    // ASSERT macros need a void function, so this records a failure and hands back an empty view.
    if (!dib) ADD_FAILURE() << "bitmap " << id << " is missing or malformed";
    return dib.value_or(DibView{});
  }
};

using Rgb = std::tuple<int, int, int>;

inline Rgb ColourOf(const DibView& dib, int index) {
  // Throws when a pixel's index lies beyond the colour table, rather than reading past it.
  const RGBQUAD& q = dib.colours.at(static_cast<std::size_t>(index));
  return {q.rgbRed, q.rgbGreen, q.rgbBlue};
}

// The colours that pixels use, as the palette merge by use takes them.
inline std::set<Rgb> UsedColours(const DibView& dib) {
  std::set<Rgb> out;
  for (int y = 0; y < dib.height; ++y) {
    for (int x = 0; x < dib.width; ++x) out.insert(ColourOf(dib, dib.Index(x, y)));
  }
  return out;
}

// Two entries of the same colour count twice here but once in UsedColours.
inline std::set<int> UsedIndices(const DibView& dib) {
  std::set<int> out;
  for (int y = 0; y < dib.height; ++y) {
    for (int x = 0; x < dib.width; ++x) out.insert(dib.Index(x, y));
  }
  return out;
}
