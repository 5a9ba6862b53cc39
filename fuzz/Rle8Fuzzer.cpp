// The RLE8 decoder alone, two ways from the same input:
// - the bytes as an encoded stream, decoded into a buffer of exactly the
//   picture's rows: no write may leave it and the count consumed stays within
//   the input;
// - the bytes as a picture, encoded here with every kind of escape and decoded
//   back: the picture must come back exactly.
#include <algorithm>
#include <cstdint>
#include <vector>

#include <fuzzer/FuzzedDataProvider.h>

#include "fuzz/FuzzCheck.h"
#include "gfx/PackedDib.h"

namespace {

using Bytes = std::vector<BYTE>;

BITMAPINFOHEADER Header(int width, int height) {
  BITMAPINFOHEADER h{};
  h.biSize = 40;
  h.biWidth = width;
  h.biHeight = height;
  h.biPlanes = 1;
  h.biBitCount = 8;
  h.biCompression = BI_RLE8;
  return h;
}

// Encodes one row: runs of equal bytes as encoded runs, other stretches of three
// or more as absolute runs (padded to even length), shorter ones as runs of one.
// Zero bytes at the end of a row are left to the end-of-line escape or to a
// delta, so that both skips are exercised (the output buffer starts zeroed).
void EncodeRow(const BYTE* row, int width, bool useDelta, Bytes& out) {
  int end = width;
  while (end > 0 && row[end - 1] == 0) --end;
  int x = 0;
  while (x < end) {
    int run = 1;
    while (x + run < end && run < 255 && row[x + run] == row[x]) ++run;
    if (run >= 2) {
      out.insert(out.end(), {static_cast<BYTE>(run), row[x]});
      x += run;
      continue;
    }
    int literal = 1;
    while (x + literal < end && literal < 255 &&
           !(x + literal + 1 < end && row[x + literal] == row[x + literal + 1])) {
      ++literal;
    }
    if (literal < 3) {
      for (int i = 0; i < literal; ++i) out.insert(out.end(), {1, row[x + i]});
    } else {
      out.insert(out.end(), {0, static_cast<BYTE>(literal)});
      out.insert(out.end(), row + x, row + x + literal);
      if (literal & 1) out.push_back(0);
    }
    x += literal;
  }
  if (useDelta && end < width && width - end <= 255) {
    out.insert(out.end(), {0, 2, static_cast<BYTE>(width - end), 0});
    // The delta leaves the column at the row's end; end of line still moves on by the row's padding.
  }
  out.insert(out.end(), {0, 0});
}

void DecodeArbitraryStream(FuzzedDataProvider& in) {
  const int width = in.ConsumeIntegralInRange(1, 300);
  const int height = in.ConsumeIntegralInRange(1, 64);
  const BITMAPINFOHEADER h = Header(width, height);
  const Bytes src = in.ConsumeRemainingBytes<BYTE>();
  Bytes dst(static_cast<std::size_t>(DibRowBytes(&h) * height));  // exactly the rows: the sanitizer watches its end
  const std::size_t used = ExpandRle8(&h, dst, src);
  FUZZ_CHECK(used <= src.size());
}

void RoundTripPicture(FuzzedDataProvider& in) {
  const int width = in.ConsumeIntegralInRange(1, 64);
  const int height = in.ConsumeIntegralInRange(1, 16);
  const bool useDelta = in.ConsumeBool();
  const BITMAPINFOHEADER h = Header(width, height);
  const auto rowBytes = static_cast<std::size_t>(DibRowBytes(&h));
  // Few distinct values, so that runs appear; missing input leaves zeroes.
  Bytes picture(rowBytes * static_cast<std::size_t>(height), 0);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) picture[y * rowBytes + x] = in.ConsumeIntegralInRange<BYTE>(0, 3) * 85;
  }
  Bytes stream;
  for (int y = 0; y < height; ++y) EncodeRow(&picture[y * rowBytes], width, useDelta, stream);
  stream.insert(stream.end(), {0, 1});

  Bytes decoded(picture.size(), 0);
  FUZZ_CHECK(ExpandRle8(&h, decoded, stream) == stream.size());
  FUZZ_CHECK(decoded == picture);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  {
    FuzzedDataProvider in(data, size);
    DecodeArbitraryStream(in);
  }
  FuzzedDataProvider in(data, size);
  RoundTripPicture(in);
  return 0;
}
