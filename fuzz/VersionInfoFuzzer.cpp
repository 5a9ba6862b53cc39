// The version-block reader, two ways from the same input:
// - the bytes as a block: whatever it reads stays within them;
// - the bytes as fields: the block our resource generator writes for them
//   reads back as the same fields.
#include <cstdint>
#include <map>
#include <string>

#include <fuzzer/FuzzedDataProvider.h>

#include "fuzz/FuzzCheck.h"
#include "res/VersionInfo.h"
#include "res/generator/VersionBlock.h"

namespace {

void ReadArbitraryBlock(std::span<const std::uint8_t> bytes) {
  const auto info = ParseVersionInfo(bytes);
  if (!info) return;
  std::size_t total = info->stringTableKey.size();
  for (const auto& [key, text] : info->strings) total += key.size() + text.size();
  FUZZ_CHECK(total <= bytes.size());
}

std::string Text(FuzzedDataProvider& in, std::size_t most) {
  std::string s = in.ConsumeRandomLengthString(most);
  s.erase(std::min(s.find('\0'), s.size()));
  return s;
}

void RoundTripFields(FuzzedDataProvider& in) {
  resgen::VersionFields fields{};
  for (auto& part : fields.version) part = in.ConsumeIntegral<std::uint16_t>();
  fields.language = in.ConsumeIntegral<std::uint16_t>();
  fields.codePage = in.ConsumeIntegral<std::uint16_t>();
  std::map<std::string, std::string> expected;
  const int count = in.ConsumeIntegralInRange(0, 8);
  for (int i = 0; i < count; ++i) {
    std::string key = Text(in, 24);
    std::string text = Text(in, 64);
    if (key.empty() || expected.count(key)) continue;
    expected[key] = text;
    fields.strings.emplace_back(std::move(key), std::move(text));
  }
  const resgen::Bytes block = resgen::EncodeVersionBlock(fields);
  const auto info = ParseVersionInfo(block);
  FUZZ_CHECK(info.has_value());
  for (int i = 0; i < 4; ++i) {
    FUZZ_CHECK(info->fileVersion[i] == fields.version[i]);
    FUZZ_CHECK(info->productVersion[i] == fields.version[i]);
  }
  FUZZ_CHECK(info->language == fields.language && info->codePage == fields.codePage);
  FUZZ_CHECK(info->strings == expected);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  ReadArbitraryBlock({data, size});
  FuzzedDataProvider in(data, size);
  RoundTripFields(in);
  return 0;
}
