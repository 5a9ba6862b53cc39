/*
 * Builds one line of JSON by appending to a single string, from the frame's sprite tables, its
 * banner and two saver globals. SceneTraceLine lays out the object and hands each table to Table,
 * which calls Sprite for each entry; Number and Rect write the values. Nothing is escaped, so
 * names passed in must be plain text.
 */
#include "tools/zumbly-render/SceneTrace.h"

#include <charconv>

#include "saver/MainFrame.h"
#include "saver/SaverGlobals.h"

namespace {

// Shortest text that reads back as the same double.
void Number(std::string& out, double v) {
  // The shortest form of a double needs at most 24 characters. to_chars ignores the locale, so the
  // decimal sign is always a point, as JSON requires.
  char buffer[32];
  const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, v);
  out.append(buffer, ec == std::errc() ? end : buffer);
}

void Number(std::string& out, int v) { out += std::to_string(v); }

void Rect(std::string& out, const RECT& r) {
  out += "[";
  Number(out, r.left);
  out += ", ";
  Number(out, r.top);
  out += ", ";
  Number(out, r.right);
  out += ", ";
  Number(out, r.bottom);
  out += "]";
}

// Selects the fields Sprite writes: stars have no frame, dir or dy, and only bursts have active.
enum class Kind { Character, Burst, Star };

void Sprite(std::string& out, CSprite& s, Kind kind) {
  out += "{\"rect\": ";
  Rect(out, *s.GetRect());
  if (kind != Kind::Star) {
    out += ", \"frame\": ";
    Number(out, s.GetFrameIndex());
    out += ", \"dir\": ";
    Number(out, s.m_nFrameDir);
  }
  out += ", \"dx\": ";
  Number(out, s.m_dx);
  if (kind != Kind::Star) {
    out += ", \"dy\": ";
    Number(out, s.m_dy);
  }
  if (kind == Kind::Burst) {
    out += ", \"active\": ";
    Number(out, s.m_bActive);
  }
  out += "}";
}

void Table(std::string& out, const char* name, CSprite* const* sprites, int count, Kind kind) {
  out += "\"";
  out += name;
  out += "\": [";
  for (int i = 0; i < count; ++i) {
    // The comma goes before each entry but the first, since JSON allows none at the end; a count
    // of 0 gives [].
    if (i) out += ", ";
    Sprite(out, *sprites[i], kind);
  }
  out += "]";
}

}  // namespace

std::string SceneTraceLine(int step, CMainFrame& f) {
  std::string out = "{\"step\": ";
  Number(out, step);
  out += ", ";
  Table(out, "chars", f.m_pChars, f.m_nChars, Kind::Character);
  out += ", ";
  Table(out, "bursts", f.m_pBursts, f.m_nBurstStars, Kind::Burst);
  out += ", ";
  Table(out, "stars", f.m_pStars, f.m_nStars, Kind::Star);
  out += ", \"banner\": {\"rect\": ";
  Rect(out, *f.m_pBanner->GetRect());
  out += ", \"dx\": ";
  Number(out, f.m_pBanner->m_dx);
  out += "}, \"burstsDone\": ";
  Number(out, g_dBurstStarsDone);
  out += ", \"bannerWait\": ";
  // The cast selects the int overload of Number.
  Number(out, static_cast<int>(g_nBannerWait));
  out += "}";
  return out;
}
