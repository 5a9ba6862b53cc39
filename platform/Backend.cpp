#include "platform/Backend.h"

#include <cstdio>
#include <cstdlib>

namespace {
Backend*& Slot() {
  static Backend* backend = nullptr;
  return backend;
}
}  // namespace

Backend& TheBackend() {
  Backend* b = Slot();
  if (!b) {
    // A programming error: nothing can run without a display backend.
    std::fputs("zumbly: no display backend installed\n", stderr);
    std::abort();
  }
  return *b;
}

void InstallBackend(Backend* backend) { Slot() = backend; }
bool HasBackend() { return Slot() != nullptr; }
