/*
 * Paints one frame of the star, depending only on turn. Each pixel takes 16 samples, each of which
 * falls in the body, the outline, the halo or nothing, and the average decides colour and opacity.
 */
#include "res/generator/BurstStar.h"

#include <numbers>

#include "res/generator/Shapes.h"

namespace resgen {
namespace {

const Colour kCore{255, 255, 244};
const Colour kMid{255, 228, 130};
const Colour kTip{255, 150, 60};
const Colour kHalo{255, 176, 90};
const Colour kOutline{60, 22, 12};

}  // namespace

Picture PaintBurstStar(float turn) {
  constexpr float kPi = std::numbers::pi_v<float>;
  const Vec2 centre{10.5f, 10.0f};
  // Four long rays and four short ones; the sweep turns the long rays onto the short ones' places.
  const float angle = -kPi / 2 + turn * kPi / 4;
  // Swells the star to 1.06 at mid-sweep and returns to 1 at both ends.
  const float pulse = 1.0f + 0.06f * std::sin(kPi * turn);
  Picture out(kBurstWidth, kBurstHeight);
  constexpr int kSub = 4;
  for (int y = 0; y < kBurstHeight; ++y) {
    for (int x = 0; x < kBurstWidth; ++x) {
      Colour sum;
      float alpha = 0;
      for (int sy = 0; sy < kSub; ++sy) {
        for (int sx = 0; sx < kSub; ++sx) {
          Vec2 p{x + (sx + 0.5f) / kSub, y + (sy + 0.5f) / kSub};
          float r = (p - centre).Length();
          float longRays = StarSdf(p, centre, 4, 2.0f * pulse, 6.7f * pulse, angle, 5.0f);
          float shortRays = StarSdf(p, centre, 4, 2.0f * pulse, 4.6f * pulse, angle + kPi / 4, 4.0f);
          // The smallest distance joins both sets of rays and a round core into one shape.
          float d = std::min({longRays, shortRays, r - 2.6f * pulse});
          if (d < 0) {
            float t = Clamp01(r / (6.7f * pulse));
            // Two ramps meeting at kMid: t = 0.3 gives kMid from either side.
            Colour c = t < 0.3f ? Mix(kCore, kMid, t / 0.3f) : Mix(kMid, kTip, (t - 0.3f) / 0.7f);
            c = Mix(c, kTip, Clamp01(1.0f + d) * 0.25f * t);
            sum = sum + c;
            alpha += 1;
          } else if (d < 0.6f) {
            sum = sum + Mix(kTip, kOutline, 0.5f);
            alpha += 1;
          } else {
            float g = 0.6f * std::exp(-(d - 0.6f) / 1.2f) * (0.6f + 0.4f * std::exp(-r / 6.0f));
            // Weaker halo is left out, which bounds its reach.
            if (g >= 0.12f) {
              sum = sum + kHalo * g;
              alpha += 1;
            }
          }
        }
      }
      auto i = out.Index(x, y);
      // alpha counts the samples that were painted, so 8 of 16 suffice; dividing by it ignores the
      // empty ones.
      if (alpha >= kSub * kSub * 0.5f) {
        Colour c = sum * (1.0f / alpha);
        if (std::max({c.r, c.g, c.b}) < 8.0f) c = {10, 5, 3};
        out.colours[i] = c;
        out.opaque[i] = true;
      }
    }
  }
  return out;
}

}  // namespace resgen
