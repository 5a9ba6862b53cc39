#include "res/generator/FireworkSounds.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "res/generator/Random.h"

namespace resgen {
namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kDt = 1.0 / kSoundRate;

using Signal = std::vector<double>;

// A one-pole low-pass filter; `cut` in Hz.
class LowPass {
 public:
  explicit LowPass(double cut) : m_a(1.0 - std::exp(-2.0 * kPi * cut * kDt)) {}
  double operator()(double x) { return m_y += m_a * (x - m_y); }

 private:
  double m_a, m_y = 0;
};

// Adds a sharp crackle: a few milliseconds of bright noise with a fast decay.
void AddCrackle(Signal& s, Random& rng, double start, double amplitude) {
  const auto first = static_cast<std::size_t>(start * kSoundRate);
  const double length = rng.Uniform(0.002, 0.009);
  double prev = 0;
  for (std::size_t i = first; i < s.size() && i < first + static_cast<std::size_t>(length * kSoundRate * 3); ++i) {
    double t = static_cast<double>(i - first) * kDt;
    double n = rng.Uniform(-1, 1);
    double bright = n - 0.7 * prev;  // a first difference: the high end of the noise
    prev = n;
    s[i] += amplitude * bright * std::exp(-t / length);
  }
}

// A low thump: a falling sine with a quick decay.
void AddThump(Signal& s, double start, double from, double to, double decay, double amplitude) {
  double phase = 0;
  for (auto i = static_cast<std::size_t>(start * kSoundRate); i < s.size(); ++i) {
    double t = static_cast<double>(i) * kDt - start;
    double f = to + (from - to) * std::exp(-t / (decay * 0.7));
    phase += 2 * kPi * f * kDt;
    s[i] += amplitude * std::sin(phase) * std::exp(-t / decay) * std::min(1.0, t / 0.002);
  }
}

// Soft start and end, and a peak well inside the 8-bit range.
std::vector<std::uint8_t> Finish(Signal s) {
  const double fadeIn = 0.004 * kSoundRate, fadeOut = 0.06 * kSoundRate;
  const double n = static_cast<double>(s.size());
  for (std::size_t i = 0; i < s.size(); ++i) {
    double k = static_cast<double>(i);
    double g = 1.0;
    if (k < fadeIn) g = 0.5 - 0.5 * std::cos(kPi * k / fadeIn);
    if (n - 1 - k < fadeOut) g *= 0.5 - 0.5 * std::cos(kPi * (n - 1 - k) / fadeOut);
    s[i] *= g;
  }
  double peak = 1e-9;
  for (double v : s) peak = std::max(peak, std::abs(v));
  std::vector<std::uint8_t> out(s.size());
  for (std::size_t i = 0; i < s.size(); ++i) {
    out[i] = static_cast<std::uint8_t>(std::clamp(128.0 + std::round(s[i] / peak * 110.0), 1.0, 255.0));
  }
  return out;
}

}  // namespace

std::vector<std::uint8_t> SynthesiseCracklingPop() {
  Random rng(0xC0FFEE01ull);
  Signal s(kSoundSamples);
  // The pop: a deep thump with a burst of dull noise.
  AddThump(s, 0.006, 190, 55, 0.06, 0.9);
  LowPass dull(900);
  for (std::size_t i = 48; i < s.size(); ++i) {
    double t = static_cast<double>(i - 48) * kDt;
    s[i] += 0.8 * dull(rng.Uniform(-1, 1)) * 3.0 * std::exp(-t / 0.03);
  }
  // Then the crackle of the falling sparks, thinning out.
  for (double t = 0.07; t < 0.64;) {
    double age = (t - 0.07) / 0.57;
    AddCrackle(s, rng, t, rng.Uniform(0.7, 1.8) * (1.0 - 0.7 * age));
    t += rng.Uniform(0.004, 0.012 + 0.03 * age);
  }
  return Finish(std::move(s));
}

std::vector<std::uint8_t> SynthesiseWhistlingBurst() {
  Random rng(0xC0FFEE02ull);
  Signal s(kSoundSamples);
  // The whistle of the rising shell: a gliding tone with a little breath in it.
  const double whistleEnd = 0.34;
  double phase = 0;
  LowPass breath(2500);
  for (std::size_t i = 0; i < s.size(); ++i) {
    double t = static_cast<double>(i) * kDt;
    if (t >= whistleEnd) break;
    double u = t / whistleEnd;
    double f = 1100 + 1500 * u * u + 40 * std::sin(2 * kPi * 23 * t);
    phase += 2 * kPi * f * kDt;
    double env = std::min(1.0, t / 0.08) * (1.0 - std::pow(u, 8));
    s[i] += 0.45 * env * (std::sin(phase) + 0.5 * breath(rng.Uniform(-1, 1)));
  }
  // The burst: a heavy boom of low noise under a thump.
  AddThump(s, whistleEnd, 140, 45, 0.12, 0.9);
  LowPass boom(500), boom2(500);
  const auto start = static_cast<std::size_t>(whistleEnd * kSoundRate);
  for (std::size_t i = start; i < s.size(); ++i) {
    double t = static_cast<double>(i - start) * kDt;
    s[i] += 1.6 * boom2(boom(rng.Uniform(-1, 1))) * 4.0 * std::exp(-t / 0.09) * std::min(1.0, t / 0.003);
  }
  // A few sparkles in the tail.
  for (int k = 0; k < 9; ++k) AddCrackle(s, rng, whistleEnd + rng.Uniform(0.08, 0.28), rng.Uniform(0.4, 0.9));
  return Finish(std::move(s));
}

}  // namespace resgen
