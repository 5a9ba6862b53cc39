// Where a build happens to place a short hot loop can move its speed by a fifth: the plain
// 8-to-32-bit conversion took 307 us a cold frame step in one build and 406 in the next on an
// AMD EPYC (Zen 5), the same instructions with the loop spread over two 32-byte fetch blocks
// or three. The plain loops are the yardsticks the fast ones are measured against, so they
// start on a 64-byte line: every build then times the same code.
#pragma once

#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
#define ZUMBLY_LINE_ALIGNED __attribute__((aligned(64)))
#else
#define ZUMBLY_LINE_ALIGNED
#endif
