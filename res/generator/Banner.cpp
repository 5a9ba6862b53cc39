/*
 * Paints the banner by classifying points on a grid four times finer than the picture, then
 * averaging them down. SetName renders the lettering into a coverage mask, and Distance turns that
 * mask into two fields: depth inside the letters and distance outside them. PaintBanner uses depth
 * for the bevel and distance for rim and glow, and asks Ornament and OrnamentGlow for the rest.
 * Mask and distance fields are indexed in fine cells, while the colouring works in banner pixels,
 * so values are divided by kSuper on the way.
 */
#include "res/generator/Banner.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <limits>
#include <memory>
#include <stdexcept>

#include "res/generator/Shapes.h"

namespace resgen {
namespace {

constexpr int kSuper = 4;  // the lettering is set at four times the size, then shaded down
constexpr const char* kName = "Zumbly";

const Colour kFillTop{255, 240, 160};
const Colour kFillBottom{242, 112, 92};
const Colour kHighlight{255, 255, 236};
const Colour kShade{150, 50, 80};
const Colour kRim{44, 18, 58};
const Colour kGlow{110, 120, 255};
const Colour kMoon{255, 244, 196};
const Colour kMoonShade{226, 190, 120};
const Colour kSparkle{255, 255, 250};
const Colour kEarthshine{46, 56, 104};

// Coverage of the name, set with FreeType at kSuper times the banner's size.
struct Mask {
  int width, height;
  std::vector<std::uint8_t> cover;
};

// Must outlive every face opened from it. SetName declares it before the FtFace, so the face is
// released first, also when an exception is thrown.
struct FtLibrary {
  FT_Library lib = nullptr;
  FtLibrary() {
    if (FT_Init_FreeType(&lib)) throw std::runtime_error("FreeType cannot start");
  }
  ~FtLibrary() { FT_Done_FreeType(lib); }
};
struct FtFace {
  FT_Face face = nullptr;
  FtFace(FT_Library lib, const std::string& path) {
    if (FT_New_Face(lib, path.c_str(), 0, &face)) throw std::runtime_error("cannot read font " + path);
  }
  ~FtFace() { FT_Done_Face(face); }
};

// Lays the name out three times: at a trial size to learn its width, at the computed size to learn
// its bounds, and once more to draw. Measuring again is needed because hinting and rounding keep
// glyph widths from scaling exactly.
Mask SetName(const std::string& fontPath, float targetWidth, float centreY) {
  FtLibrary ft;
  FtFace font(ft.lib, fontPath);
  FT_Face face = font.face;
  auto layout = [&](int pixelSize, bool draw, Mask* mask, float originX, float baseline, int* left, int* right, int* top, int* bottom) {
    FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelSize));
    // The pen is in FreeType's 1/64 pixel units, hence the shift by 6 below; advances and kerning
    // add up before rounding.
    long pen = 0;
    FT_UInt prev = 0;
    *left = std::numeric_limits<int>::max(), *right = std::numeric_limits<int>::min();
    *top = std::numeric_limits<int>::max(), *bottom = std::numeric_limits<int>::min();
    for (const char* c = kName; *c; ++c) {
      FT_UInt glyph = FT_Get_Char_Index(face, static_cast<FT_ULong>(*c));
      if (prev && FT_HAS_KERNING(face)) {
        FT_Vector k;
        FT_Get_Kerning(face, prev, glyph, FT_KERNING_DEFAULT, &k);
        pen += k.x;
      }
      if (FT_Load_Glyph(face, glyph, FT_LOAD_DEFAULT) || FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL))
        throw std::runtime_error("cannot render the banner's glyphs");
      const FT_GlyphSlot slot = face->glyph;
      const int gx = static_cast<int>(pen >> 6) + slot->bitmap_left;
      // FreeType measures bitmap_top upwards from the baseline, while rows here grow downwards.
      const int gy = -slot->bitmap_top;
      *left = std::min(*left, gx);
      *right = std::max(*right, gx + static_cast<int>(slot->bitmap.width));
      *top = std::min(*top, gy);
      *bottom = std::max(*bottom, gy + static_cast<int>(slot->bitmap.rows));
      if (draw) {
        for (unsigned r = 0; r < slot->bitmap.rows; ++r) {
          for (unsigned col = 0; col < slot->bitmap.width; ++col) {
            int x = static_cast<int>(originX) + gx + static_cast<int>(col);
            int y = static_cast<int>(baseline) + gy + static_cast<int>(r);
            if (x < 0 || y < 0 || x >= mask->width || y >= mask->height) continue;
            auto& dst = mask->cover[static_cast<std::size_t>(y * mask->width + x)];
            // The larger value wins where neighbouring glyph boxes overlap, so one letter's empty
            // margin can't erase another's edge.
            dst = std::max(dst, slot->bitmap.buffer[r * static_cast<unsigned>(slot->bitmap.pitch) + col]);
          }
        }
      }
      pen += slot->advance.x;
      prev = glyph;
    }
  };
  int l, r, t, b;
  const int probe = 100 * kSuper;
  layout(probe, false, nullptr, 0, 0, &l, &r, &t, &b);
  // Scales the trial size by wanted over measured width. If the trial is 1600 cells wide, a target
  // of 117 gives 400 * 117 * 4 / 1600 = 117.
  const int size = static_cast<int>(probe * targetWidth * kSuper / static_cast<float>(r - l));
  layout(size, false, nullptr, 0, 0, &l, &r, &t, &b);
  Mask mask{kBannerWidth * kSuper, kBannerHeight * kSuper, {}};
  mask.cover.assign(static_cast<std::size_t>(mask.width * mask.height), 0);
  // Centres the inked bounds rather than the pen's path, hence the subtraction of l.
  const float originX = (mask.width - (r - l)) / 2.0f - l;
  // With t = -100 and b = 20 the ink's middle lies 40 above the baseline; for centreY 43 the
  // baseline becomes 172 + 40 = 212.
  const float baseline = centreY * kSuper - (t + b) / 2.0f;
  layout(size, true, &mask, originX, baseline, &l, &r, &t, &b);
  return mask;
}

// Exact Euclidean distance transform (squared), separable, of the cells where `seed` holds.
std::vector<float> Distance(int w, int h, const std::vector<bool>& seed) {
  // Large but finite, so that subtracting two such values gives 0 and not NaN. It far exceeds any
  // squared distance in the mask.
  const float inf = 1e12f;
  std::vector<float> f(static_cast<std::size_t>(w * h));
  for (std::size_t i = 0; i < f.size(); ++i) f[i] = seed[i] ? 0 : inf;
  // One-dimensional step: each cell carries a parabola, and the result is their lower envelope. v
  // lists the parabolas on the envelope, and z the positions where each takes over from the one
  // before.
  auto pass = [&](int n, auto&& get, auto&& set) {
    std::vector<float> d(static_cast<std::size_t>(n)), z(static_cast<std::size_t>(n) + 1), src(static_cast<std::size_t>(n));
    std::vector<int> v(static_cast<std::size_t>(n));
    // The line is copied first because set overwrites the cells that get reads.
    for (int q = 0; q < n; ++q) src[static_cast<std::size_t>(q)] = get(q);
    int k = 0;
    v[0] = 0;
    z[0] = -inf, z[1] = inf;
    for (int q = 1; q < n; ++q) {
      float s;
      while (true) {
        int p = v[static_cast<std::size_t>(k)];
        // Where the parabolas of p and q cross. With equal heights at 0 and 4 this is 16 / 8 = 2,
        // halfway. A crossing at or before the start of p's stretch means p is hidden, so it is
        // dropped.
        s = ((src[static_cast<std::size_t>(q)] + float(q) * q) - (src[static_cast<std::size_t>(p)] + float(p) * p)) / (2.0f * (q - p));
        if (s <= z[static_cast<std::size_t>(k)] && k > 0) { --k; continue; }
        break;
      }
      ++k;
      v[static_cast<std::size_t>(k)] = q;
      z[static_cast<std::size_t>(k)] = s;
      z[static_cast<std::size_t>(k) + 1] = inf;
    }
    k = 0;
    for (int q = 0; q < n; ++q) {
      while (z[static_cast<std::size_t>(k) + 1] < q) ++k;
      int p = v[static_cast<std::size_t>(k)];
      d[static_cast<std::size_t>(q)] = float(q - p) * (q - p) + src[static_cast<std::size_t>(p)];
    }
    for (int q = 0; q < n; ++q) set(q, d[static_cast<std::size_t>(q)]);
  };
  // Columns give the squared vertical distance, and rows then add the horizontal part. The root
  // must wait until both are done.
  for (int x = 0; x < w; ++x) {
    pass(h, [&](int y) { return f[static_cast<std::size_t>(y * w + x)]; }, [&](int y, float v) { f[static_cast<std::size_t>(y * w + x)] = v; });
  }
  for (int y = 0; y < h; ++y) {
    pass(w, [&](int x) { return f[static_cast<std::size_t>(y * w + x)]; }, [&](int x, float v) { f[static_cast<std::size_t>(y * w + x)] = v; });
  }
  // Callers therefore get plain distances, in fine cells.
  for (auto& v : f) v = std::sqrt(v);
  return f;
}

struct Sample {
  Colour colour;
  bool opaque = false;
};

// The crescent moon and the sparkles, painted over the glow.
bool Ornament(Vec2 p, Colour* out) {
  const Vec2 moon{114, 14};
  float disc = CircleSdf(p, moon, 8.5f);
  float bite = CircleSdf(p, moon + Vec2{-4.2f, -2.6f}, 7.4f);
  // Inside the disc and outside the bite. At the moon's centre disc is -8.5 and bite about -2.5,
  // so this is 2.5 and the point falls through to the dark part.
  float crescent = std::max(disc, -bite);
  if (crescent < 0) {
    *out = Mix(kMoon, kMoonShade, 0.6f * SmoothStep(0, 6, -bite));
    return true;
  }
  if (crescent < 1.0f) {
    *out = kRim;
    return true;
  }
  if (disc < 0) {  // the dark part of the moon, faintly lit
    *out = Mix(kEarthshine, kRim, SmoothStep(-3.0f, 0.0f, disc) * 0.5f);
    return true;
  }
  struct Spark { Vec2 at; float size; };
  for (const Spark& s : {Spark{{15, 12}, 6.0f}, Spark{{31, 20}, 3.4f}, Spark{{90, 9}, 4.2f}}) {
    float d = StarSdf(p, s.at, 4, s.size * 0.22f, s.size, 0.0f, 6.0f);
    if (d < 0) {
      *out = Mix(kSparkle, kFillTop, Clamp01((p - s.at).Length() / s.size));
      return true;
    }
  }
  return false;
}

// Positions and sizes repeat those in Ornament and must change with them. Taking the maximum keeps
// overlapping glows from adding up.
float OrnamentGlow(Vec2 p) {
  float g = 0.45f * std::exp(-std::max(0.0f, CircleSdf(p, {114, 14}, 8.5f)) / 2.5f);
  for (auto [at, size] : {std::pair{Vec2{15, 12}, 6.0f}, {Vec2{31, 20}, 3.4f}, {Vec2{90, 9}, 4.2f}}) {
    g = std::max(g, 0.5f * std::exp(-(p - at).Length() / (0.6f * size)));
  }
  return g;
}

}  // namespace

Picture PaintBanner(const std::string& fontPath) {
  const Mask mask = SetName(fontPath, 117.0f, 43.0f);
  const int W = mask.width, H = mask.height;
  std::vector<bool> inside(mask.cover.size()), outside(mask.cover.size());
  for (std::size_t i = 0; i < mask.cover.size(); ++i) {
    // Half coverage or more counts as letter.
    inside[i] = mask.cover[i] >= 128;
    outside[i] = !inside[i];
  }
  const auto toOutside = Distance(W, H, outside);  // inside cells: how deep
  const auto toInside = Distance(W, H, inside);    // outside cells: how far
  // Clamping lets the bevel sample two cells beyond the border; the division gives banner pixels.
  auto at = [&](const std::vector<float>& f, int x, int y) {
    x = std::clamp(x, 0, W - 1), y = std::clamp(y, 0, H - 1);
    return f[static_cast<std::size_t>(y * W + x)] / kSuper;
  };

  Picture out(kBannerWidth, kBannerHeight);
  for (int y = 0; y < kBannerHeight; ++y) {
    for (int x = 0; x < kBannerWidth; ++x) {
      Colour sum;
      int count = 0;
      for (int sy = 0; sy < kSuper; ++sy) {
        for (int sx = 0; sx < kSuper; ++sx) {
          const int hx = x * kSuper + sx, hy = y * kSuper + sy;
          const Vec2 p{(hx + 0.5f) / kSuper, (hy + 0.5f) / kSuper};
          Colour c;
          bool opaque = true;
          if (inside[static_cast<std::size_t>(hy * W + hx)]) {
            float depth = at(toOutside, hx, hy);
            // Bevel: the slope of the depth tells which way the edge faces.
            float gx = at(toOutside, hx + 2, hy) - at(toOutside, hx - 2, hy);
            float gy = at(toOutside, hx, hy + 2) - at(toOutside, hx, hy - 2);
            // The light comes from the upper left, along (-0.6, -0.8). At a top edge depth grows
            // downwards, so gx = 0 and gy = 1 give 0.8, a highlight. The floor of 0.2 avoids
            // dividing by zero where the slope vanishes, as along the middle of a stroke.
            float facing = (-gx * -0.6f + -gy * -0.8f) / std::max(0.2f, std::sqrt(gx * gx + gy * gy));
            float edge = 1.0f - SmoothStep(0.3f, 2.2f, depth);
            c = Mix(kFillTop, kFillBottom, SmoothStep(28, 56, p.y));
            if (facing > 0) c = Mix(c, kHighlight, edge * facing * 0.8f);
            else c = Mix(c, kShade, edge * -facing * 0.7f);
          } else {
            float dist = at(toInside, hx, hy);
            Colour orn;
            // Tested before the ornaments, so the letters' rim covers them.
            if (dist < 1.4f) {
              c = kRim;
            } else if (Ornament(p, &orn)) {
              c = orn;
            } else {
              float g = std::max(0.55f * std::exp(-(dist - 1.4f) / 2.6f), 0.0f);
              float og = OrnamentGlow(p);
              // Glow this faint stays transparent. Around the letters that happens about 5 pixels
              // beyond the rim.
              if (std::max(g, og) < 0.08f) opaque = false;
              c = (kGlow * g + kFillTop * og).Clamped();
            }
          }
          if (opaque) {
            sum = sum + c;
            ++count;
          }
        }
      }
      auto i = out.Index(x, y);
      // At least 8 of 16 samples must be opaque. The average takes only those, so transparent
      // samples don't darken the edge.
      if (count * 2 >= kSuper * kSuper) {
        Colour c = sum * (1.0f / static_cast<float>(count));
        if (std::max({c.r, c.g, c.b}) < 8.0f) c = {6, 6, 18};
        out.colours[i] = c;
        out.opaque[i] = true;
      }
    }
  }
  return out;
}

}  // namespace resgen
