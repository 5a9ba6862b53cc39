/*
 * Turns the bytes of a binary PPM into an RgbImage and counts pixels in parts of it. ParsePpm
 * reads the header through HeaderNumber, which moves a shared position forward, then copies the
 * pixel bytes. The counting functions first cut the area to the picture with Clip, then scan it
 * row by row. SceneShownIn combines two of those counts into a yes or no.
 */
#include "tests/e2e/RgbImage.h"

#include <algorithm>
#include <cctype>
#include <unordered_set>

namespace {

// The next whitespace-separated number of a PPM header (comments skipped).
std::optional<int> HeaderNumber(const std::string& data, std::size_t& at) {
  while (at < data.size()) {
    if (data[at] == '#') {
      while (at < data.size() && data[at] != '\n') ++at;
    } else if (std::isspace(static_cast<unsigned char>(data[at]))) {
      ++at;
    } else {
      break;
    }
  }
  if (at >= data.size() || !std::isdigit(static_cast<unsigned char>(data[at]))) return std::nullopt;
  long value = 0;
  // The bound stops after at most six significant digits, so the value fits an int: 1234567 yields
  // 123456 and leaves the 7 unread.
  while (at < data.size() && std::isdigit(static_cast<unsigned char>(data[at])) && value < 100000)
    value = value * 10 + (data[at++] - '0');
  return static_cast<int>(value);
}

// An area wholly outside the picture comes out with left >= right or top >= bottom, and the
// callers' loops then run zero times.
Rect Clip(const RgbImage& image, const Rect& r) {
  return Rect{std::max(r.left, 0), std::max(r.top, 0), std::min(r.right, image.width), std::min(r.bottom, image.height)};
}

}  // namespace

std::optional<RgbImage> ParsePpm(const std::string& data) {
  if (data.size() < 2 || data[0] != 'P' || data[1] != '6') return std::nullopt;
  std::size_t at = 2;
  // The declarators are evaluated left to right, so `at` passes width, height and maxval in file
  // order. After a failure it rests on the offending character, and the later reads fail too.
  const auto w = HeaderNumber(data, at), h = HeaderNumber(data, at), max = HeaderNumber(data, at);
  if (!w || !h || !max || *max != 255 || *w <= 0 || *h <= 0 || at >= data.size()) return std::nullopt;
  ++at;  // the one whitespace byte before the pixels
  const std::size_t bytes = static_cast<std::size_t>(*w) * static_cast<std::size_t>(*h) * 3;
  // Compares with what is left after the header, so a truncated picture is refused; bytes beyond
  // the pixels are ignored.
  if (data.size() - at < bytes) return std::nullopt;
  RgbImage image{*w, *h, std::vector<std::uint8_t>(data.begin() + static_cast<long>(at),
                                                    data.begin() + static_cast<long>(at + bytes))};
  return image;
}

int CountNonBlack(const RgbImage& image, const Rect& area) {
  const Rect r = Clip(image, area);
  int n = 0;
  for (int y = r.top; y < r.bottom; ++y)
    for (int x = r.left; x < r.right; ++x) n += image.At(x, y) != 0;
  return n;
}

int CountColours(const RgbImage& image, const Rect& area) {
  const Rect r = Clip(image, area);
  std::unordered_set<std::uint32_t> colours;
  for (int y = r.top; y < r.bottom; ++y)
    for (int x = r.left; x < r.right; ++x) colours.insert(image.At(x, y));
  return static_cast<int>(colours.size());
}

int CountDifferent(const RgbImage& a, const RgbImage& b, const Rect& area, const Rect& except) {
  // -1 keeps pictures of unequal size apart from equal ones (0), and a caller testing for > 0 does
  // not take it as a change.
  if (a.width != b.width || a.height != b.height) return -1;
  const Rect r = Clip(a, area);
  int n = 0;
  for (int y = r.top; y < r.bottom; ++y)
    for (int x = r.left; x < r.right; ++x) n += !except.Contains(x, y) && a.At(x, y) != b.At(x, y);
  return n;
}

int CountBreaksOfPeriod(const RgbImage& image, const Rect& area, int dx) {
  Rect r = Clip(image, area);
  // The pixel compared with must lie in the area too: with area.right 640 and dx 212, the last x
  // is 427, paired with 639.
  r.right = std::min(r.right, area.right - dx);
  int n = 0;
  for (int y = r.top; y < r.bottom; ++y)
    for (int x = r.left; x < r.right; ++x) n += image.At(x, y) != image.At(x + dx, y);
  return n;
}

Rect BoundsOfColour(const RgbImage& image, const Rect& area, std::uint32_t rgb, int* count) {
  const Rect r = Clip(image, area);
  // Starts inside out so that the first match sets all four sides: a pixel at (5, 7) gives {5, 7,
  // 6, 8}, right and bottom being exclusive.
  Rect box{r.right, r.bottom, r.left, r.top};
  int n = 0;
  for (int y = r.top; y < r.bottom; ++y)
    for (int x = r.left; x < r.right; ++x)
      if (image.At(x, y) == rgb) {
        ++n;
        box = Rect{std::min(box.left, x), std::min(box.top, y), std::max(box.right, x + 1), std::max(box.bottom, y + 1)};
      }
  if (count) *count = n;
  return n ? box : Rect{0, 0, 0, 0};
}

// For 800 x 600 the first test needs more than 480000 / 50 = 9600 lit pixels. The colour count
// rejects a flat fill, which would pass the first test alone.
bool SceneShownIn(const RgbImage& image, const Rect& area) {
  return CountNonBlack(image, area) > area.Area() / 50 && CountColours(image, area) > 20;
}
