/*
 * Sorts the arguments in one pass into a drawing window, per-run overrides and leftover words.
 * Values are checked as they are read, and the first bad one ends the parse with a null result and
 * a reason in error. Leftovers are judged only after the loop: they are allowed only when no
 * window was chosen, and --root may come after them.
 */
#include "app/XScreenSaverOptions.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <string_view>

#include "app/Settings.h"

// The ranges here and in the error messages below are written out by hand, so they must change
// together with the constants in Settings.h.
const char* const kXScreenSaverOptionsHelp =
    "As an XScreenSaver module:\n"
    "  --root, -root           draw in the window $XSCREENSAVER_WINDOW names, else the root window\n"
    "  --window-id ID, -window-id ID  draw in window ID (decimal or 0x hex)\n"
    "Options for one run (they override Quorp.ini and never write it):\n"
    "  --stars N               moving stars, 20 to 90\n"
    "  --glimmets 8|16|32      bouncing glimmets\n"
    "  --speed normal|fast|fastest  top star speed\n"
    "  --delay MS              animation delay in milliseconds, 1 to 100\n"
    "  --sound, --no-sound     the burst sounds on or off\n"
    "  --fill, --no-fill       cover the whole screen instead of at most 1024 x 768\n";

namespace {

// Digits only, so signs, blanks and empty text fail. Nine digits at most keeps atoi within a
// 32-bit int. Leading zeros pass: "020" reads as 20.
std::optional<int> ParseInt(const std::string& text, int low, int high) {
  if (text.empty() || text.size() > 9) return std::nullopt;
  for (char c : text)
    if (c < '0' || c > '9') return std::nullopt;
  const int value = std::atoi(text.c_str());
  if (value < low || value > high) return std::nullopt;
  return value;
}

// A word accepted on the command line, paired with the dialog control id the settings file stores
// for it.
struct Choice {
  std::string_view word;
  int stored;
};

// The match is exact and case-sensitive. For --glimmets, "16" gives the id 1015, not the number
// 16.
std::optional<int> ParseChoice(const std::string& text, std::initializer_list<Choice> choices) {
  for (const Choice& c : choices)
    if (text == c.word) return c.stored;
  return std::nullopt;
}

}  // namespace

std::optional<std::uint64_t> ParseWindowId(const std::string& text) {
  // A bare "0x" is too short to count as hex, so it is read as decimal and fails on the 'x'.
  const bool hex = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
  const std::string digits = hex ? text.substr(2) : text;
  // Sixteen digits fit in 64 bits in either base.
  if (digits.empty() || digits.size() > 16) return std::nullopt;
  for (char c : digits) {
    // Checking each character first matters because strtoull itself would accept leading blanks, a
    // sign or a second 0x.
    const bool ok = hex ? std::isxdigit(static_cast<unsigned char>(c)) != 0 : (c >= '0' && c <= '9');
    if (!ok) return std::nullopt;
  }
  errno = 0;
  const unsigned long long value = std::strtoull(digits.c_str(), nullptr, hex ? 16 : 10);
  // X resource ids are 29 bits; zero is no window.
  if (errno != 0 || value == 0 || value > 0x1FFFFFFFull) return std::nullopt;
  return value;
}

std::optional<XScreenSaverOptions> ReadXScreenSaverOptions(const std::vector<std::string>& args,
                                                           const char* xscreensaverWindow, std::string& error) {
  XScreenSaverOptions out;
  bool root = false;
  std::optional<std::uint64_t> windowId;
  std::vector<std::string> rest;

  // Drops any earlier entry for the key, so the last option wins: "--stars 30 --stars 50" leaves
  // only 50.
  auto set = [&out](const settings::IntKey& key, int value) {
    std::erase_if(out.overrides, [&](const auto& o) { return o.first == key.name; });
    out.overrides.emplace_back(key.name, value);
  };

  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string word = args[i];
    // --name=value is the same as --name value.
    std::optional<std::string> attached;
    // Only double-dash words are split; "-window-id=5" stays whole and ends up among the
    // leftovers.
    if (word.rfind("--", 0) == 0) {
      if (const auto eq = word.find('='); eq != std::string::npos) {
        attached = word.substr(eq + 1);
        word.resize(eq);
      }
    }
    // Taking the next argument advances the loop's own index, so it is not read again as an
    // option. It is taken whatever it looks like: "--stars --fill" fails with --fill as the bad
    // value.
    auto value = [&](std::string& v) {
      if (attached) {
        v = *attached;
        return true;
      }
      if (i + 1 >= args.size()) {
        error = word + " needs a value";
        return false;
      }
      v = args[++i];
      return true;
    };
    // Returns nullopt so that a branch can set the message and leave in one statement.
    auto bad = [&](const std::string& v, const char* wanted) {
      error = word + " takes " + wanted + ", not '" + v + "'";
      return std::nullopt;
    };
    // Makes "--root=1" an error instead of ignoring the value.
    auto flag = [&]() {
      if (!attached) return true;
      error = word + " takes no value";
      return false;
    };

    std::string v;
    if (word == "--root" || word == "-root") {
      if (!flag()) return std::nullopt;
      root = true;
    } else if (word == "--window-id" || word == "-window-id") {
      if (!value(v)) return std::nullopt;
      windowId = ParseWindowId(v);
      if (!windowId) return bad(v, "a window id (decimal or 0x hex)");
    } else if (word == "--stars") {
      if (!value(v)) return std::nullopt;
      const auto n = ParseInt(v, settings::kNumStarsMin, settings::kNumStarsMax);
      if (!n) return bad(v, "a number from 20 to 90");
      set(settings::kNumStars, *n);
    } else if (word == "--glimmets") {
      if (!value(v)) return std::nullopt;
      const auto n = ParseChoice(v, {{"8", settings::kNumBalls8}, {"16", settings::kNumBalls16},
                                     {"32", settings::kNumBalls32}});
      if (!n) return bad(v, "8, 16 or 32");
      set(settings::kNumBalls, *n);
    } else if (word == "--speed") {
      if (!value(v)) return std::nullopt;
      const auto n = ParseChoice(v, {{"normal", settings::kTypeNormal}, {"fast", settings::kTypeFast},
                                     {"fastest", settings::kTypeFastest}});
      if (!n) return bad(v, "normal, fast or fastest");
      set(settings::kType, *n);
    } else if (word == "--delay") {
      if (!value(v)) return std::nullopt;
      const auto n = ParseInt(v, settings::kADelayMin, settings::kADelayMax);
      if (!n) return bad(v, "a number of milliseconds from 1 to 100");
      set(settings::kADelay, *n);
    } else if (word == "--sound" || word == "--no-sound") {
      if (!flag()) return std::nullopt;
      set(settings::kSound, word == "--sound" ? 1 : 0);
    } else if (word == "--fill" || word == "--no-fill") {
      if (!flag()) return std::nullopt;
      set(settings::kFillScreen, word == "--fill" ? 1 : 0);
    } else {
      // The argument goes in as given, since word may have lost its "=value" part, which the error
      // message should still show.
      rest.push_back(args[i]);
    }
  }

  // The settings program's preview adds -window-id to the command of the module's description,
  // which says --root: the window given by id wins.
  if (root && !windowId) {
    if (xscreensaverWindow && *xscreensaverWindow) {
      windowId = ParseWindowId(xscreensaverWindow);
      if (!windowId) {
        error = std::string("XSCREENSAVER_WINDOW is not a window id: '") + xscreensaverWindow + "'";
        return std::nullopt;
      }
    } else {
      // ParseWindowId refuses zero, so a 0 here can only mean the root window.
      windowId = 0;
    }
  }
  out.moduleWindow = windowId;
  for (const std::string& word : rest) {
    // A module takes no Windows-style switches, and an option of ours that is misspelt is no switch either.
    if (out.moduleWindow || word.rfind("--", 0) == 0) {
      error = "unknown option '" + word + "' (see --help)";
      return std::nullopt;
    }
    // "/c" and "123" become "/c 123", one line for the Windows-style dispatch.
    if (!out.windowsCommandLine.empty()) out.windowsCommandLine += ' ';
    out.windowsCommandLine += word;
  }
  return out;
}
