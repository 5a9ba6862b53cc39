// Stock objects, selection, deletion and GetObject.
#include <cstring>
#include <utility>

#include "platform/Gdi.h"
#include "platform/Screen.h"
#include "platform/gdi/GdiTable.h"

using namespace gdi;

HGDIOBJ GetStockObject(int which) { return Table().Stock(which); }

HBRUSH CreateSolidBrush(COLORREF color) { return As<HBRUSH>(Table().Add(GdiObject{BrushObject{color, false}, false})); }

HGDIOBJ SelectObject(HDC dc, HGDIOBJ object) {
  GdiTable& table = Table();
  DeviceContext* d = table.FindDC(dc);
  GdiObject* o = table.Find(object);
  if (!d || !o) return nullptr;
  if (std::holds_alternative<PaletteObject>(o->value)) {
    return AsObject(SelectPalette(dc, As<HPALETTE>(object), FALSE));
  }
  if (std::holds_alternative<BrushObject>(o->value)) {
    return AsObject(std::exchange(d->brush, As<HBRUSH>(object)));
  }
  // A bitmap goes into one memory DC at a time.
  BitmapObject& bitmap = std::get<BitmapObject>(o->value);
  if (d->kind != DcKind::Memory) return nullptr;
  if (bitmap.selectedInto && bitmap.selectedInto != dc && table.FindDC(bitmap.selectedInto)) return nullptr;
  HBITMAP previous = d->bitmap;
  if (BitmapObject* old = table.Find<BitmapObject>(AsObject(previous))) old->selectedInto = nullptr;
  bitmap.selectedInto = dc;
  d->bitmap = As<HBITMAP>(object);
  return AsObject(previous);
}

// Stock objects are never deleted, nor a bitmap while a DC draws into it. A palette or brush
// may go while selected: the DC then falls back to the default palette or draws nothing.
BOOL DeleteObject(HGDIOBJ object) {
  GdiTable& table = Table();
  GdiObject* o = table.Find(object);
  if (!o || o->stock) return FALSE;
  if (BitmapObject* b = std::get_if<BitmapObject>(&o->value)) {
    if (b->selectedInto && table.FindDC(b->selectedInto)) return FALSE;
    // The screen must not go on reading pixels that are about to be freed.
    if (b->showDirect && HasScreen()) TheScreen().EndBackingBy(b->Row(0));
  }
  table.Remove(object);
  return TRUE;
}

int GetObject(HGDIOBJ object, int size, void* out) {
  GdiObject* o = Table().Find(object);
  if (!o) return 0;
  if (const PaletteObject* p = std::get_if<PaletteObject>(&o->value)) {
    if (!out) return static_cast<int>(sizeof(WORD));
    if (size < static_cast<int>(sizeof(WORD))) return 0;
    const WORD count = static_cast<WORD>(p->entries.size());
    std::memcpy(out, &count, sizeof count);
    return static_cast<int>(sizeof count);
  }
  if (BitmapObject* b = std::get_if<BitmapObject>(&o->value)) {
    if (!out) return static_cast<int>(sizeof(BITMAP));
    if (size < static_cast<int>(sizeof(BITMAP))) return 0;
    BITMAP bm;
    bm.bmType = 0;
    bm.bmWidth = b->width;
    bm.bmHeight = b->height;
    bm.bmWidthBytes = b->rowBytes;
    bm.bmPlanes = 1;
    bm.bmBitsPixel = 8;
    bm.bmBits = b->dibSection ? b->pixels.data() : nullptr;
    std::memcpy(out, &bm, sizeof bm);
    return static_cast<int>(sizeof bm);
  }
  return 0;
}
