#include "gfx/BlitterChoice.h"

// Chosen from zumbly_bench_blitters medians of one run (a core pinned, 15 repetitions
// interleaved), read as ratios within that run. Figures are BM_TransparentCopy/char_res, the
// saver's 30 glimmet frames drawn in turn, unless said otherwise.
//
// AVX2 without AVX-512 (AMD EPYC; spans_sse2 and spans_scalar were the forms that spans_portable,
// below, replaced): spans_avx2 730 ns, spans_sse2 962, spans_scalar 1183, against
// sdl_rle 997 and plain 13313. Of the row loops, which only draw pictures without an index,
// sse2 beat avx2 on four of the six pictures (char 3791 against 4374 ns, banner 2067 against
// 2507, burst_res 317 against 498; char_res 5656 against 5543): a 32-byte group is mixed more
// often than a 16-byte one, and a mixed group goes byte by byte. Opaque copies run the same
// OpaqueMemcpy in every variant (full 1024 x 768: 0.95 of memcpy).
// Since the moves read the index's packed bytes at offsets it keeps: spans_avx2 507 ns,
// spans_sse2 567, spans_scalar 722, against sdl_rle 789 and plain 8753 (the same order).
// Since each move's bytes follow the one before (one offset a move), 8 runs in a quiet spell:
// spans_avx2 527 ns, spans_sse2 569, spans_scalar 717, sdl_rle 852, plain 8792; on char 549,
// 638, 802; level on the banner and bursts. (A busy spell had shown spans_sse2 level with
// spans_avx2 on the glimmets and quicker on the banner: the quiet figures stand.)
// SSE2 only, and portable: spans_portable, whose fixed-size copies compile to SSE2's moves on
// x86-64 (the same instructions as the 16-byte intrinsics it replaced, spans_sse2) and took
// 663 ns on the glimmets, where 8-byte moves by hand (spans_scalar) had taken 925; 4 runs.
// Of the row loops, sse2 beat swar (5656 against 8810 ns); swar is the only one built elsewhere.
// AVX-512BW (Intel Xeon, Ice Lake; 3 runs): spans_avx2 493 ns on the glimmets, spans_portable 492,
// against the masked stores of the avx512bw row loops 915, sdl_rle 766 and plain 7083; on the
// synthetic character 509, 512, 900, 745 and 4585; the banner 309, 331, 442, 518. The two span
// copies are level, and spans_avx2 is kept as on AVX2. One masked 64-byte move a span, in place
// of the index's fixed-size moves, took 996 ns on the glimmets where spans_avx2 took 619 in the
// same (busier) run: masked stores are slow there.
// The row loops still draw what has no index, and there avx512bw beat sse2 and avx2 on every
// picture (synthetic character 931 ns against 2911 and 3921).
BlitterChoice ChoiceFor(ProcessorClass c) {
  switch (c) {
    case ProcessorClass::Portable: return {"swar", "spans_portable"};
    case ProcessorClass::Sse2: return {"sse2", "spans_portable"};
    case ProcessorClass::Avx2: return {"sse2", "spans_avx2"};
    case ProcessorClass::Avx512bw: return {"avx512bw", "spans_avx2"};
  }
  return {"swar", "spans_portable"};
}
