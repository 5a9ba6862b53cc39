// Clipped copies between 8-bit DIBs, opaque and with a transparent index.
// Each call clips once and hands the rows to a row loop. The plain loops
// are the definition; the fast loops give byte-identical results and are
// picked for the processor at the first call.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "gfx/CopiesInTurn.h"
#include "gfx/OpaqueSpans.h"
#include "gfx/RepeatingRows.h"
#include "gfx/SpanCopy.h"
#include "platform/WinTypes.h"

using CopyRowsOpaqueFn = void (*)(BYTE* pDst, std::ptrdiff_t dstStep, const BYTE* pSrc, std::ptrdiff_t srcStep,
                                  std::int32_t nWidth, std::int32_t nHeight);
using CopyRowsTransparentFn = void (*)(BYTE* pDst, std::ptrdiff_t dstStep, const BYTE* pSrc,
                                       std::ptrdiff_t srcStep, std::int32_t nWidth, std::int32_t nHeight,
                                       BYTE nTransparent);

// One implementation of the two row loops.
struct RowLoops {
  const char* name;
  CopyRowsOpaqueFn opaque;
  CopyRowsTransparentFn transparent;
  bool (*supported)();  // whether this processor can run them
};

// The plain loops: four bytes at a time then single bytes; transparent rows test every byte.
void CopyRowsOpaquePlain(BYTE* pDst, std::ptrdiff_t dstStep, const BYTE* pSrc, std::ptrdiff_t srcStep,
                         std::int32_t nWidth, std::int32_t nHeight);
void CopyRowsTransparentPlain(BYTE* pDst, std::ptrdiff_t dstStep, const BYTE* pSrc, std::ptrdiff_t srcStep,
                              std::int32_t nWidth, std::int32_t nHeight, BYTE nTransparent);

const RowLoops& PlainRowLoops();
// The loops measured fastest on this processor's class (gfx/BlitterChoice.cpp).
const RowLoops& FastRowLoops();
// The span copy measured fastest on this processor's class; null where the row loops draw
// indexed pictures faster.
const SpanLoops* FastSpanLoops();
// Every implementation built in, plain first, whether this processor runs it or not.
std::span<const RowLoops> AllRowLoops();
// The implementation of that name, when it is built in and this processor runs it; null otherwise.
const RowLoops* RowLoopsNamed(const char* name);

// The row loops with the fast implementation.
void CopyRowsOpaque(BYTE* pDst, std::ptrdiff_t dstStep, const BYTE* pSrc, std::ptrdiff_t srcStep,
                    std::int32_t nWidth, std::int32_t nHeight);
void CopyRowsTransparent(BYTE* pDst, std::ptrdiff_t dstStep, const BYTE* pSrc, std::ptrdiff_t srcStep,
                         std::int32_t nWidth, std::int32_t nHeight, BYTE nTransparent);

// Copies the nWidth x nHeight block at (xSrc, ySrc) of the source to (xDst, yDst) of the
// destination, cut to both images. Columns or rows cut off at the left or top of either
// image move both origins by as much, so a sprite crossing an edge is cut, not shifted.
// 1 when anything was copied, 0 when the clipped block is empty (nothing written).
std::int16_t CopyDibRect(const BITMAPINFOHEADER* pDstInfo, BYTE* pDstBits, std::int16_t xDst, std::int16_t yDst,
                         const BITMAPINFOHEADER* pSrcInfo, const BYTE* pSrcBits, std::int16_t xSrc,
                         std::int16_t ySrc, std::int16_t nWidth, std::int16_t nHeight);
// As CopyDibRect, leaving destination pixels under source pixels equal to the low
// 8 bits of nTransparent untouched (neither read nor written).
std::int16_t CopyDibRectTransparent(const BITMAPINFOHEADER* pDstInfo, BYTE* pDstBits, std::int16_t xDst,
                                    std::int16_t yDst, const BITMAPINFOHEADER* pSrcInfo, const BYTE* pSrcBits,
                                    std::int16_t xSrc, std::int16_t ySrc, std::int16_t nWidth,
                                    std::int16_t nHeight, std::int16_t nTransparent);

// The same two copies run with the given row loops (tests and benchmarks compare them).
std::int16_t CopyDibRect(const RowLoops& loops, const BITMAPINFOHEADER* pDstInfo, BYTE* pDstBits,
                         std::int16_t xDst, std::int16_t yDst, const BITMAPINFOHEADER* pSrcInfo,
                         const BYTE* pSrcBits, std::int16_t xSrc, std::int16_t ySrc, std::int16_t nWidth,
                         std::int16_t nHeight);
std::int16_t CopyDibRectTransparent(const RowLoops& loops, const BITMAPINFOHEADER* pDstInfo, BYTE* pDstBits,
                                    std::int16_t xDst, std::int16_t yDst, const BITMAPINFOHEADER* pSrcInfo,
                                    const BYTE* pSrcBits, std::int16_t xSrc, std::int16_t ySrc,
                                    std::int16_t nWidth, std::int16_t nHeight, std::int16_t nTransparent);

// The opaque copy out of a picture whose rows repeat: the source is the picture `rows` was made
// from; the same clipping and the same result as CopyDibRect on it, read from the kept rows.
std::int16_t CopyDibRect(const RowLoops& loops, const BITMAPINFOHEADER* pDstInfo, BYTE* pDstBits,
                         std::int16_t xDst, std::int16_t yDst, const RepeatingRows& rows, std::int16_t xSrc,
                         std::int16_t ySrc, std::int16_t nWidth, std::int16_t nHeight);
// The same copy planned, not made: its runs of rows appended to `copies`, for CopyInTurn. 1
// when anything is to be copied, as CopyDibRect returns; nothing is appended otherwise.
std::int16_t PlanDibRect(const BITMAPINFOHEADER* pDstInfo, BYTE* pDstBits, std::int16_t xDst, std::int16_t yDst,
                         const RepeatingRows& rows, std::int16_t xSrc, std::int16_t ySrc, std::int16_t nWidth,
                         std::int16_t nHeight, std::vector<RowsCopy>& copies);

// The transparent copy of an indexed picture: the source is the picture the index was made
// from (header and pixels), the transparent value the index's own. The same clipping and the
// same result as CopyDibRectTransparent on that picture; only the listed spans are moved (by
// the fast row loops instead where FastSpanLoops is null).
std::int16_t CopyDibRectTransparent(const OpaqueSpans& spans, const BITMAPINFOHEADER* pDstInfo, BYTE* pDstBits,
                                    std::int16_t xDst, std::int16_t yDst, std::int16_t xSrc, std::int16_t ySrc,
                                    std::int16_t nWidth, std::int16_t nHeight);
std::int16_t CopyDibRectTransparent(const SpanLoops& loops, const OpaqueSpans& spans,
                                    const BITMAPINFOHEADER* pDstInfo, BYTE* pDstBits, std::int16_t xDst,
                                    std::int16_t yDst, std::int16_t xSrc, std::int16_t ySrc, std::int16_t nWidth,
                                    std::int16_t nHeight);
