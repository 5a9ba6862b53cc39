/*
 * Keeps one packed DIB together with two optional indexes built from its pixels, clearing both
 * before the block is replaced or a writable pointer leaves. AdoptPalette is the one change that
 * rebuilds what it cleared. The getters check an index against the current block again, so a
 * caller can get null even after indexing succeeded.
 */
#include "gfx/DibImage.h"

#include <cstdlib>

#include "gfx/DibRemap.h"
#include "gfx/PackedDib.h"
#include "platform/Prefetch.h"

BOOL CDibImage::Load(const ResName& name) {
  m_spans.Clear();
  m_repeating.Clear();
  m_pDib = LoadPackedDib(name);
  return m_pDib != nullptr;
}

RGBQUAD* CDibImage::GetColorTable() const { return DibColors(m_pDib); }

const BYTE* CDibImage::GetBits() const { return DibBits(static_cast<const BITMAPINFOHEADER*>(m_pDib)); }

std::int16_t CDibImage::GetWidth() const { return static_cast<std::int16_t>(m_pDib->biWidth & 0xFFFF); }

std::int16_t CDibImage::GetHeight() const {
  // Widened before the absolute value, since negating the smallest 32-bit biHeight would overflow;
  // a top-down height of -200 gives 200.
  return static_cast<std::int16_t>(std::llabs(static_cast<long long>(m_pDib->biHeight)));
}

void CDibImage::AdoptPalette(const CPalette* pPalette) {
  // Saved before the Clear calls, which empty the span index and set its transparent value back to
  // 0.
  const bool indexed = !m_spans.Empty();
  const BYTE key = m_spans.Transparent();
  const int period = m_repeating.Period();
  m_spans.Clear();
  m_repeating.Clear();
  // The remap may move the block and update m_pDib, so indexing has to follow it to record the new
  // addresses.
  RemapDibToPalette(m_pDib, pPalette ? static_cast<HPALETTE>(*pPalette) : nullptr);
  if (indexed) IndexOpaqueSpans(key);
  if (period > 0) IndexRepeatingRows(period);
}

void CDibImage::SetDib(BITMAPINFOHEADER* pDib) {
  m_spans.Clear();
  m_repeating.Clear();
  m_pDib = pDib;
}

BITMAPINFOHEADER* CDibImage::EditDib() {
  m_spans.Clear();
  m_repeating.Clear();
  return m_pDib;
}

BYTE* CDibImage::EditBits() {
  m_spans.Clear();
  m_repeating.Clear();
  return DibBits(m_pDib);
}

BOOL CDibImage::IndexOpaqueSpans(BYTE nTransparent) {
  if (!m_pDib) return FALSE;
  return m_spans.Make(m_pDib, GetBits(), nTransparent);
}

const OpaqueSpans* CDibImage::GetOpaqueSpans(BYTE nTransparent) const {
  // The pointers and the header's size fields are checked as well: cheap, and a moved block is never taken.
  if (!m_pDib || !m_spans.Describes(m_pDib, GetBits(), nTransparent)) return nullptr;
  return &m_spans;
}

void CDibImage::AskForIndex() const {
  prefetch::Line(&m_pDib);
  m_spans.AskForFields();
}

void CDibImage::AskForDrawing(int top) const {
  if (m_pDib) prefetch::Line(m_pDib);
  m_spans.AskForDrawing(top);
}

BOOL CDibImage::IndexRepeatingRows(int period) {
  if (!m_pDib) return FALSE;
  return m_repeating.Make(m_pDib, GetBits(), period);
}

const RepeatingRows* CDibImage::GetRepeatingRows() const {
  if (!m_pDib || !m_repeating.Describes(m_pDib, GetBits())) return nullptr;
  return &m_repeating;
}
