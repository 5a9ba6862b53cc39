/*
 * Paints the creature by asking, for nine points in each output pixel, what colour lies there. A
 * point is first mapped back from the swaying frame to an upright creature, then measured against
 * signed distances that are negative inside a shape. Those distances choose between bulb, stalk,
 * body, outline, halo and nothing, and also supply the body's shading. The pose acts through the
 * mapping, the arms and the pupils, so the other shapes stay fixed in upright coordinates, with y
 * growing downwards.
 */
#include "res/generator/Glimmet.h"

#include <numbers>

namespace resgen {
namespace {

constexpr float kCx = 44.5f;
// The sway pivots here: points at or below this line are not shifted.
constexpr float kGround = 153.0f;
constexpr float kOutline = 1.3f;

const Colour kBodyLit{150, 242, 214};
const Colour kBodyShadow{28, 104, 132};
const Colour kRim{200, 255, 240};
const Colour kBelly{215, 255, 236};
const Colour kCheek{255, 110, 150};
const Colour kStalk{80, 178, 168};
const Colour kBulbCore{255, 252, 220};
const Colour kBulbEdge{255, 190, 70};
const Colour kOutlineColour{16, 34, 46};
const Colour kSclera{242, 248, 255};
const Colour kScleraShade{170, 196, 222};
const Colour kPupil{20, 24, 46};
const Colour kMouth{40, 40, 70};
const Colour kBodyHalo{70, 214, 196};
const Colour kBulbHalo{255, 206, 96};

// Alpha is 0 or 1 for a single point; partial coverage arises only when PaintGlimmet adds up the
// points of a pixel.
struct Sample {
  Colour colour;
  float alpha = 0;
};

class Creature {
 public:
  // Places the hands once per pose, since Body reads them for every point. At pose 1 the right
  // arm's angle is 0.20 below horizontal and the left arm's 0.90, so the hand on the leaning side
  // rises and the other drops.
  Creature(float pose, bool bold) : m_pose(pose), m_bold(bold) {
    const float swing = 0.35f * pose;
    const float base = 0.55f;
    m_rightShoulder = {kCx + 17, 98};
    m_leftShoulder = {kCx - 17, 98};
    m_rightHand = m_rightShoulder + Vec2{std::cos(base - swing), std::sin(base - swing)} * 11.5f;
    m_leftHand = m_leftShoulder + Vec2{-std::cos(base + swing), std::sin(base + swing)} * 11.5f;
  }

  // Maps a frame point to the upright creature's coordinates: a shear that
  // grows with height (the sway) and a slight squash at the extremes.
  Vec2 Upright(Vec2 p) const {
    // This maps frame to creature, so the effect on screen is the inverse: enlarging the height by
    // 3% at full lean draws the creature shorter, and subtracting the shift moves it towards the
    // lean.
    float height = (kGround - p.y) * (1.0f + 0.03f * m_pose * m_pose);
    float y = kGround - height;
    // Clamped because a negative base with a fractional exponent would give NaN below the ground.
    float v = std::max(0.0f, height / 125.0f);
    float shift = m_pose * 13.0f * std::pow(v, 1.7f);
    if (y < 36.0f) shift += m_pose * 3.0f * std::pow((36.0f - y) / 24.0f, 2.0f);  // the antenna bends further
    return {p.x - shift, y};
  }

  // Signed distance to the whole body without the antenna. The head and trunk are blended first,
  // then feet, arms and hands are added to that result, so the joints come out rounded.
  float Body(Vec2 q) const {
    float d = SmoothUnion(CircleSdf(q, {kCx, 60}, 26), EllipseSdf(q, {kCx, 110}, 22, 30), 10);
    d = SmoothUnion(d, EllipseSdf(q, {kCx - 11, 145}, 10, 6.5f), 4);
    d = SmoothUnion(d, EllipseSdf(q, {kCx + 11, 145}, 10, 6.5f), 4);
    d = SmoothUnion(d, CapsuleSdf(q, m_leftShoulder, m_leftHand, 5.0f), 4);
    d = SmoothUnion(d, CapsuleSdf(q, m_rightShoulder, m_rightHand, 5.0f), 4);
    d = SmoothUnion(d, CircleSdf(q, m_leftHand, 5.0f), 2);
    d = SmoothUnion(d, CircleSdf(q, m_rightHand, 5.0f), 2);
    return d;
  }
  // The stalk starts 4 pixels below the top of the head and ends inside the bulb, so no gap opens
  // at either end.
  static float Stalk(Vec2 q) { return CapsuleSdf(q, {kCx, 38}, {kCx + 3, 20}, 1.7f); }
  static float Bulb(Vec2 q) { return CircleSdf(q, {kCx + 4, 16}, 5.0f); }

  // Order decides what hides what: the bulb covers the stalk's tip, and the body covers the
  // stalk's buried foot. The outline is a band outside the combined shape, and the halo begins
  // beyond it.
  Sample At(Vec2 p, bool glow) const {
    Vec2 q = Upright(p);
    float body = Body(q), stalk = Stalk(q), bulb = Bulb(q);
    float shape = std::min({body, stalk, bulb});
    if (shape < 0) {
      if (bulb < 0) return {BulbColour(q), 1};
      if (stalk < 0 && body > -0.5f) return {Mix(kStalk, kBodyShadow, Clamp01(stalk + 1.2f)), 1};
      return {BodyColour(q), 1};
    }
    if (shape < kOutline) return {kOutlineColour, 1};
    if (!glow) return {};
    float gBody = 0.5f * std::exp(-(std::min(body, stalk) - kOutline) / 2.4f);
    float gBulb = 0.95f * std::exp(-std::max(bulb, 0.0f) / 3.0f);
    float intensity = std::max(gBody, gBulb);
    // Cuts the halo off where it is too faint; the body's part ends about 4.7 pixels beyond the
    // outline.
    if (intensity < 0.07f) return {};
    Colour c = (kBodyHalo * gBody + kBulbHalo * gBulb).Clamped();
    // The halo is fully opaque and fades by darkening towards the black background, because a
    // picture holds no partial transparency.
    return {c, 1};
  }

 private:
  static Colour BulbColour(Vec2 q) {
    float r = (q - Vec2{kCx + 3, 14.5f}).Length() / 5.5f;
    return Mix(kBulbCore, kBulbEdge, SmoothStep(0.15f, 1.1f, r));
  }

  Colour BodyColour(Vec2 q) const {
    // Shade the body as a rounded dome over its silhouette.
    constexpr float R = 12.0f;
    // Turns depth inside the silhouette into a quarter-circle profile: 0 at the edge, about 10.4
    // at 6 pixels in, and flat at 12 from there on.
    auto height = [&](Vec2 at) {
      float t = Clamp01(-Body(at) / R);
      return R * std::sqrt(1.0f - (1.0f - t) * (1.0f - t));
    };
    float h0 = height(q);
    // The slope is measured over half a pixel, hence the factor of 2 in the normal. Each shaded
    // point costs three evaluations of Body.
    float dx = height(q + Vec2{0.5f, 0}) - h0, dy = height(q + Vec2{0, 0.5f}) - h0;
    float nx = -dx * 2, ny = -dy * 2, nz = 1;
    float len = std::sqrt(nx * nx + ny * ny + nz * nz);
    nx /= len, ny /= len, nz /= len;
    // The light comes from the upper left and towards the viewer; its length is almost 1, so it is
    // used without normalising.
    const float lx = -0.45f, ly = -0.6f, lz = 0.66f;
    float diffuse = std::max(0.0f, nx * lx + ny * ly + nz * lz);
    float hx = lx, hy = ly, hz = lz + 1;
    float hl = std::sqrt(hx * hx + hy * hy + hz * hz);
    float specular = std::pow(std::max(0.0f, (nx * hx + ny * hy + nz * hz) / hl), 24.0f);

    Colour c = Mix(kBodyShadow, kBodyLit, 0.2f + 0.8f * diffuse);
    float belly = 0.35f * (1.0f - SmoothStep(-3, 2, EllipseSdf(q, {kCx, 116}, 13, 17)));
    c = Mix(c, kBelly * (0.6f + 0.4f * diffuse), belly);
    for (float side : {-1.0f, 1.0f}) {
      float cheek = (q - Vec2{kCx + 17 * side, 71}).Length();
      c = Mix(c, kCheek, 0.7f * (1.0f - SmoothStep(1.5f, 5.0f, cheek)));
    }
    c = c + kRim * (0.22f * (1.0f - nz) * (1.0f - nz)) + Colour{255, 255, 255} * (0.45f * specular);
    // The face goes on after the lighting, so eyes and mouth keep their flat colours.
    c = Face(q, c);
    return c.Clamped();
  }

  // The first match wins, so the highlights are tested before the pupil they lie on, and the pupil
  // before the white of the eye.
  Colour Face(Vec2 q, Colour skin) const {
    for (float side : {-1.0f, 1.0f}) {
      Vec2 eye{kCx + 10 * side, 58};
      float e = EllipseSdf(q, eye, 6.2f, 7.8f);
      if (e < 0.9f) {
        if (e >= 0) return kOutlineColour;
        Vec2 pupil = eye + Vec2{1.8f * m_pose, 1.2f};
        if (CircleSdf(q, pupil - Vec2{1.3f, 1.6f}, 1.25f) < 0) return kSclera;
        if (!m_bold && CircleSdf(q, pupil + Vec2{1.4f, 1.4f}, 0.6f) < 0) return kSclera;
        float pd = CircleSdf(q, pupil, m_bold ? 4.6f : 3.7f);
        if (pd < 0) return Mix(kPupil, Colour{46, 58, 110}, 0.45f * SmoothStep(0.0f, 3.5f, q.y - pupil.y));
        // The reversed limits are intended to run upwards: shade is 0 at 1.5 pixels above the
        // eye's centre and full at 7 above.
        return Mix(kSclera, kScleraShade, SmoothStep(-1.5f, -7.0f, q.y - eye.y));
      }
    }
    // The smile: a short arc below the eyes.
    float arc = std::abs((q - Vec2{kCx, 65}).Length() - 9.0f);
    // Keeps only the bottom of a circle of radius 9, and fades its edge into the skin already
    // shaded.
    if (q.y > 70.0f && std::abs(q.x - kCx) < 6.5f && arc < (m_bold ? 1.8f : 1.1f)) return Mix(kMouth, skin, SmoothStep(0.4f, 1.1f, arc));
    return skin;
  }

  float m_pose;
  bool m_bold;
  Vec2 m_leftShoulder, m_rightShoulder, m_leftHand, m_rightHand;
};

}  // namespace

Picture PaintGlimmet(float pose, const GlimmetView& view) {
  Creature creature(pose, view.bold);
  Picture out(view.width, view.height);
  constexpr int kSub = 3;
  for (int y = 0; y < view.height; ++y) {
    for (int x = 0; x < view.width; ++x) {
      Colour sum;
      float alpha = 0;
      for (int sy = 0; sy < kSub; ++sy) {
        for (int sx = 0; sx < kSub; ++sx) {
          Vec2 p = view.origin + Vec2{(x + (sx + 0.5f) / kSub) * view.scale, (y + (sy + 0.5f) / kSub) * view.scale};
          Sample s = creature.At(p, view.glow);
          sum = sum + s.colour * s.alpha;
          alpha += s.alpha;
        }
      }
      auto i = out.Index(x, y);
      // Needs at least 5 of the 9 points. Dividing by the covered points alone keeps the empty
      // ones from darkening the edge, and the test also rules out a division by zero.
      if (alpha >= kSub * kSub * 0.5f) {
        Colour c = sum * (1.0f / alpha);
        // Lifts near-black paint so that it stays distinct from the black that stands for
        // transparency.
        if (std::max({c.r, c.g, c.b}) < 6.0f) c = {4, 8, 10};
        out.colours[i] = c;
        out.opaque[i] = true;
      }
    }
  }
  return out;
}

// Needs at least 2 frames, or the division is 0 / 0. With 5 frames, frame 1 has t = 0.25 and gives
// about -0.63, where a linear sweep would give -0.5.
float SweepPose(int frame, int frames) {
  float t = static_cast<float>(frame) / static_cast<float>(frames - 1);
  float eased = 0.5f - 0.5f * std::cos(std::numbers::pi_v<float> * t);
  return -1.0f + 2.0f * (0.35f * t + 0.65f * eased);
}

}  // namespace resgen
