// Signed distances (negative inside) of the simple shapes the pictures are
// built from, in pixel units.
#pragma once

#include <algorithm>
#include <cmath>

namespace resgen {

struct Vec2 {
  float x = 0, y = 0;
  Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
  Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
  Vec2 operator*(float k) const { return {x * k, y * k}; }
  float Length() const { return std::sqrt(x * x + y * y); }
};

inline float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }

inline Vec2 Rotate(Vec2 p, float angle) {
  float c = std::cos(angle), s = std::sin(angle);
  return {c * p.x - s * p.y, s * p.x + c * p.y};
}

inline float CircleSdf(Vec2 p, Vec2 centre, float radius) { return (p - centre).Length() - radius; }

// An ellipse, approximated by scaling the distance of the unit circle: close
// enough near the boundary, which is where it matters for shading.
inline float EllipseSdf(Vec2 p, Vec2 centre, float rx, float ry) {
  Vec2 q{(p.x - centre.x) / rx, (p.y - centre.y) / ry};
  return (q.Length() - 1.0f) * std::min(rx, ry);
}

inline float CapsuleSdf(Vec2 p, Vec2 a, Vec2 b, float radius) {
  Vec2 pa = p - a, ba = b - a;
  float h = std::clamp(Dot(pa, ba) / Dot(ba, ba), 0.0f, 1.0f);
  return (pa - ba * h).Length() - radius;
}

// Union with a rounded seam of width k.
inline float SmoothUnion(float a, float b, float k) {
  float h = std::clamp(0.5f + 0.5f * (b - a) / k, 0.0f, 1.0f);
  return b + (a - b) * h - k * h * (1.0f - h);
}

// A star with `points` rays: radius between inner and outer, turned by angle.
inline float StarSdf(Vec2 p, Vec2 centre, int points, float inner, float outer, float angle, float sharpness) {
  Vec2 q = p - centre;
  float r = q.Length();
  float theta = std::atan2(q.y, q.x) - angle;
  float c = std::abs(std::cos(0.5f * static_cast<float>(points) * theta));
  float edge = inner + (outer - inner) * std::pow(c, sharpness);
  return (r - edge) * 0.8f;
}

}  // namespace resgen
