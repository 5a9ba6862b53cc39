/*
 * Reduces painted pictures to a small colour table and maps their pixels to indices in it. Opaque
 * pixels are counted by colour, the counts are split into boxes, and the box means are refined
 * before rounding to table entries. Index 0 is black and reserved for transparent pixels
 * throughout, so the search for a nearest colour starts at 1. An animation shares one table across
 * its frames, trimmed to what its first frame uses.
 */
#include "res/generator/Quantiser.h"

#include <algorithm>
#include <array>
#include <limits>
#include <map>
#include <stdexcept>
#include <unordered_map>

namespace resgen {
namespace {

// One distinct colour, with the number of opaque pixels that have it as its weight.
struct Weighted {
  std::array<float, 3> c;
  double weight;
};

// Red sits in the top byte, so the ordered map lists colours by red, then green, then blue.
std::uint32_t Key(const Rgb8& c) { return (std::uint32_t{c.r} << 16) | (std::uint32_t{c.g} << 8) | c.b; }

std::vector<Weighted> Histogram(std::span<const Picture> pictures) {
  std::map<std::uint32_t, double> counts;  // ordered: the result must not depend on hashing
  for (const auto& p : pictures) {
    for (std::size_t i = 0; i < p.colours.size(); ++i) {
      if (p.opaque[i]) counts[Key(ToRgb8(p.colours[i]))] += 1.0;
    }
  }
  std::vector<Weighted> out;
  out.reserve(counts.size());
  for (const auto& [key, n] : counts) {
    out.push_back({{static_cast<float>(key >> 16), static_cast<float>((key >> 8) & 255), static_cast<float>(key & 255)}, n});
  }
  return out;
}

struct Box {
  std::vector<Weighted> items;
  // Returns the largest weighted squared deviation from the mean over the three channels and
  // stores that channel in axis. Values 10 and 20 with weights 1 and 3 give 1300 - 70 * 70 / 4 =
  // 75. A large box thus outranks a small one with the same spread.
  double Error(int* axis) const {
    double best = -1;
    for (int a = 0; a < 3; ++a) {
      double w = 0, m = 0, m2 = 0;
      for (const auto& it : items) {
        w += it.weight;
        m += it.weight * it.c[a];
        m2 += it.weight * it.c[a] * it.c[a];
      }
      double var = m2 - m * m / w;
      if (var > best) {
        best = var;
        *axis = a;
      }
    }
    return best;
  }
};

// Items must not be empty, or the total weight divides by zero.
std::array<float, 3> Mean(const std::vector<Weighted>& items) {
  double w = 0;
  std::array<double, 3> s{};
  for (const auto& it : items) {
    w += it.weight;
    for (int a = 0; a < 3; ++a) s[a] += it.weight * it.c[a];
  }
  return {static_cast<float>(s[0] / w), static_cast<float>(s[1] / w), static_cast<float>(s[2] / w)};
}

// Squared distance is enough, since callers only compare results with each other.
float Distance2(const std::array<float, 3>& a, const std::array<float, 3>& b) {
  // Weighted towards green as the eye is.
  float dr = a[0] - b[0], dg = a[1] - b[1], db = a[2] - b[2];
  return 3 * dr * dr + 4 * dg * dg + 2 * db * db;
}

// Splits the box with the largest error until there are count boxes or none is worth splitting, so
// fewer centres may come back. Items must not be empty, because the mean of every box is taken at
// the end.
std::vector<std::array<float, 3>> MedianCut(std::vector<Weighted> items, int count) {
  std::vector<Box> boxes{Box{std::move(items)}};
  while (static_cast<int>(boxes.size()) < count) {
    int bestBox = -1, bestAxis = 0;
    double bestErr = 0;
    for (std::size_t i = 0; i < boxes.size(); ++i) {
      if (boxes[i].items.size() < 2) continue;
      int axis = 0;
      double err = boxes[i].Error(&axis);
      if (err > bestErr) {
        bestErr = err;
        bestBox = static_cast<int>(i);
        bestAxis = axis;
      }
    }
    if (bestBox < 0) break;
    auto& v = boxes[static_cast<std::size_t>(bestBox)].items;
    // A stable sort keeps colours that tie on this channel in their earlier order, so the result
    // is repeatable.
    std::stable_sort(v.begin(), v.end(), [&](const Weighted& a, const Weighted& b) { return a.c[bestAxis] < b.c[bestAxis]; });
    double total = 0;
    for (const auto& it : v) total += it.weight;
    double run = 0;
    std::size_t cut = 1;
    // Starting at 1 and stopping at the last item leaves at least one colour on each side. Weights
    // 1, 1, 6 never reach half the total of 8 within the loop, so it ends at cut = 2 and the heavy
    // colour stands alone.
    for (; cut < v.size() - 1; ++cut) {
      run += v[cut - 1].weight;
      if (run >= total / 2) break;
    }
    Box upper{std::vector<Weighted>(v.begin() + static_cast<std::ptrdiff_t>(cut), v.end())};
    v.resize(cut);
    // Adding a box may move the others in memory, so the reference v must not be used after this.
    boxes.push_back(std::move(upper));
  }
  std::vector<std::array<float, 3>> centres;
  for (const auto& b : boxes) centres.push_back(Mean(b.items));
  return centres;
}

// Each pass assigns every colour to its nearest centre, then moves the centres to the weighted
// means of what they received. This corrects the box borders, which were cut along one channel at
// a time.
void Refine(const std::vector<Weighted>& items, std::vector<std::array<float, 3>>& centres, int passes) {
  for (int pass = 0; pass < passes; ++pass) {
    std::vector<std::array<double, 4>> sums(centres.size());
    for (const auto& it : items) {
      std::size_t best = 0;
      float bestD = std::numeric_limits<float>::max();
      for (std::size_t k = 0; k < centres.size(); ++k) {
        float d = Distance2(it.c, centres[k]);
        if (d < bestD) {
          bestD = d;
          best = k;
        }
      }
      for (int a = 0; a < 3; ++a) sums[best][static_cast<std::size_t>(a)] += it.weight * it.c[a];
      sums[best][3] += it.weight;
    }
    for (std::size_t k = 0; k < centres.size(); ++k) {
      // A centre that attracted no colour stays where it is; its mean would be 0 / 0.
      if (sums[k][3] > 0) {
        for (int a = 0; a < 3; ++a) centres[k][a] = static_cast<float>(sums[k][static_cast<std::size_t>(a)] / sums[k][3]);
      }
    }
  }
}

// Remembers the answer for each colour, as pictures repeat them often. It keeps a reference to the
// table, which must outlive it and stay unchanged, or the cached indices go stale.
class NearestFinder {
 public:
  explicit NearestFinder(const ColourTable& table) : m_table(table) {}
  std::uint8_t Find(const Rgb8& c) {
    auto key = Key(c);
    if (auto it = m_cache.find(key); it != m_cache.end()) return it->second;
    std::array<float, 3> v{float(c.r), float(c.g), float(c.b)};
    std::size_t best = 1;
    float bestD = std::numeric_limits<float>::max();
    for (std::size_t k = 1; k < m_table.size(); ++k) {
      float d = Distance2(v, {float(m_table[k].r), float(m_table[k].g), float(m_table[k].b)});
      if (d < bestD) {
        bestD = d;
        best = k;
      }
    }
    // The index has to fit a byte, so a table may hold at most 256 entries.
    auto index = static_cast<std::uint8_t>(best);
    m_cache.emplace(key, index);
    return index;
  }

 private:
  const ColourTable& m_table;
  std::unordered_map<std::uint32_t, std::uint8_t> m_cache;
};

}  // namespace

// The limit includes the black entry: 16 leaves room for 15 centres. Without opaque pixels the
// table is black alone, which MapToTable rejects.
ColourTable BuildColourTable(std::span<const Picture> pictures, int maxColours) {
  auto items = Histogram(pictures);
  if (items.empty() || maxColours < 2) return ColourTable{Rgb8{}};
  auto centres = MedianCut(items, maxColours - 1);
  Refine(items, centres, 6);
  ColourTable table{Rgb8{}};
  for (const auto& c : centres) {
    Rgb8 e = ToRgb8({c[0], c[1], c[2]});
    if (e.IsBlack()) e = {1, 1, 2};  // an opaque colour must never read as the transparent black
    // Different centres can round to the same entry, so the table may end up shorter than the
    // limit.
    if (std::find(table.begin(), table.end(), e) == table.end()) table.push_back(e);
  }
  return table;
}

IndexedPicture MapToTable(const Picture& picture, const ColourTable& table) {
  if (table.size() < 2) throw std::invalid_argument("colour table without opaque colours");
  NearestFinder finder(table);
  IndexedPicture out{picture.width, picture.height, std::vector<std::uint8_t>(picture.colours.size())};
  for (std::size_t i = 0; i < picture.colours.size(); ++i) {
    out.pixels[i] = picture.opaque[i] ? finder.Find(ToRgb8(picture.colours[i])) : 0;
  }
  return out;
}

// Frames must not be empty, and the first needs an opaque pixel, or the trimmed table holds only
// black and mapping throws. Colours seen only in later frames go to the nearest entry that the
// first frame uses.
IndexedAnimation QuantiseAnimation(std::span<const Picture> frames, int maxColours) {
  ColourTable table = BuildColourTable(frames, maxColours);
  IndexedPicture first = MapToTable(frames.front(), table);
  std::vector<bool> used(table.size());
  used[0] = true;
  for (auto v : first.pixels) used[v] = true;
  ColourTable kept;
  for (std::size_t k = 0; k < table.size(); ++k) {
    if (used[k]) kept.push_back(table[k]);
  }
  IndexedAnimation out{kept, {}};
  // The first frame is mapped again too, because trimming renumbers entries: if entry 2 of 0 to 3
  // is dropped, the old 3 becomes 2.
  for (const auto& f : frames) out.frames.push_back(MapToTable(f, out.table));
  return out;
}

}  // namespace resgen
