// The code page table that the font and the SDL backend's typed text share,
// held to the C library's own Windows-1252 converter byte by byte.
#include "platform/dialogs/Cp1252ToUnicode.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <optional>

namespace {

// The code point the system's converter gives for one byte; nothing where it
// rejects the byte (the code page leaves five bytes unassigned).
std::optional<char32_t> SystemCp1252(iconv_t cd, unsigned char byte) {
  char in[1] = {static_cast<char>(byte)};
  unsigned char out[4] = {};
  char* inp = in;
  char* outp = reinterpret_cast<char*>(out);
  std::size_t inLeft = 1, outLeft = sizeof out;
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  if (iconv(cd, &inp, &inLeft, &outp, &outLeft) == static_cast<std::size_t>(-1) || outLeft != 0) return std::nullopt;
  return static_cast<char32_t>(out[0]) << 24 | static_cast<char32_t>(out[1]) << 16 |
         static_cast<char32_t>(out[2]) << 8 | out[3];
}

TEST(Cp1252ToUnicode, AgreesWithTheSystemConverterOnEveryByte) {
  const iconv_t cd = iconv_open("UTF-32BE", "CP1252");
  if (cd == reinterpret_cast<iconv_t>(-1)) GTEST_SKIP() << "the C library has no CP1252 converter";
  int unassigned = 0;
  for (int byte = 0; byte < 256; ++byte) {
    const auto expected = SystemCp1252(cd, static_cast<unsigned char>(byte));
    if (!expected) ++unassigned;
    EXPECT_EQ(Cp1252ToUnicode(static_cast<unsigned char>(byte)), expected.value_or(0)) << std::hex << byte;
  }
  iconv_close(cd);
  EXPECT_EQ(unassigned, 5);
}

}  // namespace
