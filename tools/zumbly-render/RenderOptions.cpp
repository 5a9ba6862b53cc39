/*
 * Turns the argument list into a RenderOptions in one pass from left to right, then checks the
 * combination. An option given twice keeps its last value. Nothing on disk is touched here:
 * whether out means a GIF, a PNG or a folder is judged by its ending alone, through GifOut and
 * PngOut.
 */
#include "tools/zumbly-render/RenderOptions.h"

#include <charconv>
#include <limits>
#include <string>

const char* const kRenderUsage =
    "usage: zumbly-render [--size WxH] [--steps N] [--every K] [--seed N] [--settings FILE]\n"
    "                     [--out DIR | --out FILE.gif | --out FILE.png] [--trace FILE]\n"
    "Runs the saver off-screen and writes what the screen shows after frame steps.\n"
    "  --size WxH       screen size (default 1024x768)\n"
    "  --steps N        frame steps to run (default 600)\n"
    "  --every K        keep every K-th step's picture (default 1)\n"
    "  --seed N         random seed instead of the time\n"
    "  --settings FILE  settings in Quorp.ini form (default: the built-in defaults)\n"
    "  --out DIR        one PNG per kept step, DIR/step-NNNNNN.png\n"
    "  --out FILE.gif   one animated GIF of the kept steps\n"
    "  --out FILE.png   the one kept step's picture (as with --steps N --every N)\n"
    "  --trace FILE     one JSON line per step with the scene's state (step 0: after set-up)\n";

// A bare ".gif" is too short and counts as a folder, and so does a mixed-case ending such as
// ".Gif".
bool RenderOptions::GifOut() const {
  return out.size() > 4 && (out.ends_with(".gif") || out.ends_with(".GIF"));
}

bool RenderOptions::PngOut() const {
  return out.size() > 4 && (out.ends_with(".png") || out.ends_with(".PNG"));
}

namespace {

// Must agree with the chain in ParseRenderOptions: an option missing here is refused as unknown,
// and one listed only here would have its value swallowed without effect.
bool TakesAValue(const std::string& option) {
  for (const char* known : {"--size", "--steps", "--every", "--seed", "--settings", "--out", "--trace"}) {
    if (option == known) return true;
  }
  return false;
}

// The whole text must be one number within min and max. from_chars skips no spaces and takes no
// plus sign, so " 5", "+5", "5x" and an empty text all fail, and out then keeps its value.
template <class T>
bool ParseNumber(const std::string& text, T min, T max, T& out) {
  T value{};
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || value < min || value > max) return false;
  out = value;
  return true;
}

}  // namespace

// The kept count is a whole division: 600 steps with every 400 keep one picture and pass, while
// every 700 keeps none and is refused.
std::string OutputProblem(const RenderOptions& o) {
  if (!o.PngOut() || o.KeptFrames() == 1) return {};
  return "--out " + o.out + " holds one picture, but --steps " + std::to_string(o.steps) + " --every " +
         std::to_string(o.every) + " keep " + std::to_string(o.KeptFrames()) +
         ": ask for one (--steps N --every N), or give a folder or a .gif";
}

std::optional<RenderOptions> ParseRenderOptions(const std::vector<std::string>& args, std::string* error) {
  RenderOptions o;
  // Returning nullopt lets each caller fill *error and leave in one statement; error must not be
  // null.
  auto fail = [error](std::string why) {
    *error = std::move(why);
    return std::nullopt;
  };
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--help" || a == "-h") {
      // Help returns at once, so later arguments go unread and the checks after the loop do not
      // apply.
      o.help = true;
      return o;
    }
    if (!a.starts_with("--")) return fail("unexpected argument '" + a + "'");
    if (!TakesAValue(a)) return fail("unknown option " + a);
    if (i + 1 >= args.size()) return fail(a + " needs a value");
    // The next argument is taken as the value even if it begins with "--".
    const std::string& v = args[++i];
    if (a == "--size") {
      // Splits at the first x: "640x480" gives 640 and 480, while "640x480x2" leaves "480x2",
      // which is no number.
      const auto x = v.find('x');
      if (x == std::string::npos || !ParseNumber(v.substr(0, x), 1, 32767, o.width) ||
          !ParseNumber(v.substr(x + 1), 1, 32767, o.height)) {
        return fail("--size wants WIDTHxHEIGHT, each 1 to 32767, not '" + v + "'");
      }
    } else if (a == "--steps") {
      // Zero is allowed and is useful with --trace, which then gets just the line for step 0.
      if (!ParseNumber(v, 0, std::numeric_limits<int>::max(), o.steps)) return fail("--steps wants a count, not '" + v + "'");
    } else if (a == "--every") {
      if (!ParseNumber(v, 1, std::numeric_limits<int>::max(), o.every)) {
        return fail("--every wants a count of at least 1, not '" + v + "'");
      }
    } else if (a == "--seed") {
      // Parsed into a local because o.seed is optional and must stay unset when no seed was given.
      unsigned s = 0;
      if (!ParseNumber(v, 0u, std::numeric_limits<unsigned>::max(), s)) return fail("--seed wants a number, not '" + v + "'");
      o.seed = s;
    } else if (a == "--settings") {
      o.settingsFile = v;
    } else if (a == "--out") {
      o.out = v;
    } else if (a == "--trace") {
      o.trace = v;
    }
  }
  if (o.out.empty() && o.trace.empty()) return fail("nothing to write: give --out, --trace or both");
  if (std::string problem = OutputProblem(o); !problem.empty()) return fail(std::move(problem));
  return o;
}
