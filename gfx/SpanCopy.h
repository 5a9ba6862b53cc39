// Transparent copies of an indexed picture: only the opaque spans that the
// index lists are moved, cut to the clipped block, with unaligned moves that
// may overlap inside a span (its bytes are written again with the same values)
// but never reach past it. Byte-identical to the plain transparent loop.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "gfx/OpaqueSpans.h"
#include "platform/WinTypes.h"

// pDst and pSrc are the first bytes of the clipped block's first row, the steps the signed
// row steps; (left, top) is the block's top-left corner in the indexed picture. A whole
// picture's bytes are read from the index's packed copy of them instead of pSrc.
using CopySpansFn = void (*)(BYTE* pDst, std::ptrdiff_t dstStep, const BYTE* pSrc, std::ptrdiff_t srcStep,
                             const OpaqueSpans& spans, std::int32_t left, std::int32_t top, std::int32_t nWidth,
                             std::int32_t nHeight);

// One implementation of the span copy.
struct SpanLoops {
  const char* name;
  CopySpansFn copy;
  bool (*supported)();  // whether this processor can run it
};

// Every implementation built in, narrowest moves first, whether this processor runs it or not.
std::span<const SpanLoops> AllSpanLoops();
// The implementation of that name, when it is built in and this processor runs it; null otherwise
// and for a null name (a processor class whose row loops draw indexed pictures too).
const SpanLoops* SpanLoopsNamed(const char* name);
