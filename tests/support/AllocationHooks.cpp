#include "tests/support/AllocationHooks.h"

#include <atomic>
#include <cstdlib>
#include <limits>
#include <new>

namespace {
std::atomic<long> g_allocations{0};
std::atomic<std::size_t> g_refuseFrom{std::numeric_limits<std::size_t>::max()};
}  // namespace

// The replacements pair malloc with free; the compiler, seeing a delete expression inlined
// into free, would take them for a mismatch.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
  ++g_allocations;
  if (size >= g_refuseFrom.load()) throw std::bad_alloc();
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace allocation_hooks {

long Count() { return g_allocations.load(); }

RefuseFrom::RefuseFrom(std::size_t from) { g_refuseFrom = from; }
RefuseFrom::~RefuseFrom() { g_refuseFrom = std::numeric_limits<std::size_t>::max(); }

}  // namespace allocation_hooks
