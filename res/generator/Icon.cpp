#include "res/generator/Icon.h"

#include <algorithm>

#include "res/generator/Glimmet.h"
#include "res/generator/Quantiser.h"

namespace resgen {

constexpr int kIconSize = 32;

Bytes MakeProgramIcon() {
  GlimmetView view;
  view.width = view.height = kIconSize;
  view.scale = 84.0f / kIconSize;
  view.origin = {44.5f - 42.0f, 6.0f};
  view.glow = false;
  view.bold = true;
  const Picture head = PaintGlimmet(0.0f, view);
  const Picture one[] = {head};
  // Small features (eyes, cheeks, the bulb) cover too few pixels to win a
  // place of their own in 16 colours: give them theirs.
  ColourTable table = BuildColourTable(one, 11);
  for (Rgb8 key : {Rgb8{20, 24, 46}, Rgb8{242, 248, 255}, Rgb8{236, 128, 160}, Rgb8{255, 222, 120}, Rgb8{16, 34, 46}}) {
    if (table.size() < 16 && std::find(table.begin(), table.end(), key) == table.end()) table.push_back(key);
  }
  const IndexedPicture indexed = MapToTable(head, table);
  std::vector<bool> transparent(head.opaque.size());
  for (std::size_t i = 0; i < transparent.size(); ++i) transparent[i] = !head.opaque[i];
  return EncodeIcon4(indexed, table, transparent);
}

Bytes MakeBlankCursor() {
  const std::size_t n = kIconSize * kIconSize;
  return EncodeMonoCursor(kIconSize, 0, 0, std::vector<bool>(n, false), std::vector<bool>(n, true));
}

}  // namespace resgen
