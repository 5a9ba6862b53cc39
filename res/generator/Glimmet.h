// The glimmet: a friendly glowing creature with a lit antenna, swaying from
// its feet. Painted from shapes, so it can be drawn at any size or crop.
#pragma once

#include "res/generator/Colour.h"
#include "res/generator/Shapes.h"

namespace resgen {

inline constexpr int kGlimmetWidth = 89;
inline constexpr int kGlimmetHeight = 159;

struct GlimmetView {
  int width = kGlimmetWidth, height = kGlimmetHeight;  // output size
  Vec2 origin{0, 0};                                   // frame point at the output's top-left corner
  float scale = 1.0f;                                  // frame pixels per output pixel
  bool glow = true;                                    // paint the soft halo around the body
  bool bold = false;                                   // stronger eyes and smile, for small sizes
};

// pose: -1 leans fully left, +1 fully right.
Picture PaintGlimmet(float pose, const GlimmetView& view = {});

// The pose of frame i of n: one sweep from -1 to +1, eased at both ends so the
// turn of the ping-pong playback is gentle, yet never standing still.
float SweepPose(int frame, int frames);

}  // namespace resgen
