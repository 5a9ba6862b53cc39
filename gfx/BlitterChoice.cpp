#include "gfx/BlitterChoice.h"

ProcessorClass ThisProcessorClass() {
#if defined(__x86_64__)
  if (__builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw")) return ProcessorClass::Avx512bw;
  if (__builtin_cpu_supports("avx2")) return ProcessorClass::Avx2;
  return ProcessorClass::Sse2;
#else
  return ProcessorClass::Portable;
#endif
}

const char* ProcessorClassName(ProcessorClass c) {
  switch (c) {
    case ProcessorClass::Portable: return "portable";
    case ProcessorClass::Sse2: return "sse2";
    case ProcessorClass::Avx2: return "avx2";
    case ProcessorClass::Avx512bw: return "avx512bw";
  }
  return "?";
}

// Chosen from zumbly_bench_blitters medians, the copies of one run taken together (cores pinned,
// repetitions interleaved), as ratios. Figures are from BM_TransparentCopy/char_res (the saver's
// 30 glimmet frames drawn in turn) unless said otherwise.
//
// AVX2 without AVX-512 (AMD EPYC): spans_avx2 875 ns, spans_sse2 962, spans_scalar 1186, against
// sdl_rle 1513 and plain 15962; of the row loops, sse2 4723 and avx2 6488 (the 32-byte groups
// are mixed more often, and a mixed group goes byte by byte). Opaque copies run the same
// OpaqueMemcpy in every variant (full 1024 x 768: avx2 0.94, swar 0.98, sse2 1.05 of memcpy).
// SSE2 only: measured as the forced variants on the same machine: spans_sse2 beats
// spans_scalar (962 against 1186 ns) and sse2 rows beat swar rows (4723 against 10151 ns).
// Portable: the only ones built.
// AVX-512BW: measured on an AVX-512 machine with the row loops only: avx512bw took 560 ns for the
// synthetic character frame (13.6x plain, 1.74x sdl_rle); the span copies were not measured on
// that class, so its masked stores stay in use there for drawing as well.
BlitterChoice ChoiceFor(ProcessorClass c) {
  switch (c) {
    case ProcessorClass::Portable: return {"swar", "spans_scalar"};
    case ProcessorClass::Sse2: return {"sse2", "spans_sse2"};
    case ProcessorClass::Avx2: return {"sse2", "spans_avx2"};
    case ProcessorClass::Avx512bw: return {"avx512bw", nullptr};
  }
  return {"swar", "spans_scalar"};
}
