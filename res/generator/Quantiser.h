// Colour quantisation for the generated pictures: median cut over the
// opaque pixels of a set of pictures, refined by a few k-means passes.
// Entry 0 of every table is black, the transparent background.
#pragma once

#include <span>
#include <vector>

#include "res/generator/Colour.h"

namespace resgen {

using ColourTable = std::vector<Rgb8>;

// A table of at most maxColours entries (black included) shared by all pictures.
ColourTable BuildColourTable(std::span<const Picture> pictures, int maxColours);

// Transparent pixels become index 0; opaque ones the nearest entry other than 0.
IndexedPicture MapToTable(const Picture& picture, const ColourTable& table);

// An animation's pictures mapped to one table in which every entry is used by
// the first picture: entries the first picture leaves unused are dropped.
struct IndexedAnimation {
  ColourTable table;
  std::vector<IndexedPicture> frames;
};
IndexedAnimation QuantiseAnimation(std::span<const Picture> frames, int maxColours);

}  // namespace resgen
