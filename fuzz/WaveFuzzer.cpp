// The WAVE parser on arbitrary bytes: the image it finds lies within what it was
// given, and the samples it reports lie within the image.
#include <cstdint>

#include "fuzz/FuzzCheck.h"
#include "platform/Wave.h"

namespace {

void CheckParsed(std::span<const std::uint8_t> image) {
  const auto info = ParseWave(image);
  if (!info) return;
  FUZZ_CHECK(info->samples.data() >= image.data());
  FUZZ_CHECK(info->samples.data() + info->samples.size() <= image.data() + image.size());
  unsigned sum = 0;
  for (std::uint8_t b : info->samples) sum += b;
  volatile unsigned sink = sum + info->DurationMs();
  (void)sink;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  CheckParsed({data, size});
  if (const auto image = WaveImageAt(data, size)) {
    FUZZ_CHECK(image->data() == data);
    FUZZ_CHECK(image->size() <= size);
    CheckParsed(*image);
  }
  return 0;
}
