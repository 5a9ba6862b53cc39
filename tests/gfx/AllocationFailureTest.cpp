// Loading a picture when memory runs out gives a null result, never an
// exception. The global allocation functions of this binary can be told to
// refuse large requests, so these tests live in a binary of their own.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <limits>
#include <new>

#include "gfx/PackedDib.h"
#include "tests/gfx/DibTestSupport.h"

namespace {
// Requests of this many bytes or more are refused.
std::atomic<std::size_t> g_refuseFrom{std::numeric_limits<std::size_t>::max()};
}  // namespace

// The replacements pair malloc with free on purpose; GCC cannot see that they are the pair.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t size) {
  if (size >= g_refuseFrom.load()) throw std::bad_alloc();
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

// Refuses large requests while it lives.
class RefuseLargeAllocations {
 public:
  explicit RefuseLargeAllocations(std::size_t from) { g_refuseFrom = from; }
  ~RefuseLargeAllocations() { g_refuseFrom = std::numeric_limits<std::size_t>::max(); }
  RefuseLargeAllocations(const RefuseLargeAllocations&) = delete;
  RefuseLargeAllocations& operator=(const RefuseLargeAllocations&) = delete;
};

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
