// Loading a picture when memory runs out gives a null result, never an
// exception. The allocation hooks of this binary refuse large requests when
// told to, so these tests live in a binary of their own.
#include <gtest/gtest.h>

#include "gfx/PackedDib.h"
#include "tests/gfx/DibTestSupport.h"
#include "tests/support/AllocationHooks.h"

namespace {

using RefuseLargeAllocations = allocation_hooks::RefuseFrom;

TEST(LoadWithoutMemory, LargeRle8StreamNeverThrows) {
  // The header says the encoded pixels take 4 MiB: the loader needs room for them first.
  const DWORD encodedBytes = 4u << 20;
  Bytes rle = {2, 7, 0, 1};
  rle.resize(encodedBytes, 0);
  const Bytes bytes = Concat({InfoHeader(2048, 2048, 8, BI_RLE8, encodedBytes, 2), ColorTable(2), rle});
  RefuseLargeAllocations refuse(1u << 20);
  BITMAPINFOHEADER* dib = nullptr;
  EXPECT_NO_THROW(dib = LoadFromBytes(bytes));
  // Null when the room could not be had; otherwise the whole picture.
  if (dib) {
    EXPECT_EQ(dib->biCompression, BI_RGB);
    EXPECT_EQ(DibBits(dib)[0], 7);
    EXPECT_EQ(DibBits(dib)[1], 7);
  }
  FreePackedDib(dib);
}

}  // namespace
