// The icon reader on arbitrary bytes, drawn at a position taken from the input
// onto a small canvas inside a larger buffer: no pixel outside the canvas may
// change, and a picture that is refused draws nothing at all.
#include <cstdint>
#include <vector>

#include <fuzzer/FuzzedDataProvider.h>

#include "fuzz/FuzzCheck.h"
#include "platform/Canvas.h"
#include "platform/dialogs/IconPicture.h"

namespace {

constexpr int kWidth = 48, kHeight = 40, kMargin = 8;
constexpr int kPitch = kWidth + 2 * kMargin;
constexpr std::uint8_t kGuard = 0xA5;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider in(data, size);
  const int x = in.ConsumeIntegralInRange(-300, 60);
  const int y = in.ConsumeIntegralInRange(-300, 60);
  const std::vector<std::uint8_t> image = in.ConsumeRemainingBytes<std::uint8_t>();

  std::vector<std::uint8_t> buffer(static_cast<std::size_t>(kPitch) * (kHeight + 2 * kMargin), kGuard);
  const std::vector<std::uint8_t> untouched = buffer;
  Canvas8 canvas(&buffer[kMargin * kPitch + kMargin], kPitch, kWidth, kHeight);
  const bool drawn = DrawIconImage(canvas, x, y, image);
  for (int row = 0; row < kHeight + 2 * kMargin; ++row) {
    for (int col = 0; col < kPitch; ++col) {
      const bool inside = row >= kMargin && row < kMargin + kHeight && col >= kMargin && col < kMargin + kWidth;
      if (!inside || !drawn) FUZZ_CHECK(buffer[row * kPitch + col] == untouched[row * kPitch + col]);
    }
  }
  return 0;
}
