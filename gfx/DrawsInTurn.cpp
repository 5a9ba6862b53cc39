/*
 * Hands EachItemAsking two look-ahead steps, image first and drawing second, beside the draw
 * itself, all addressing sprites by index.
 */
#include "gfx/DrawsInTurn.h"

#include "platform/Prefetch.h"

void DrawInTurn(std::span<CSpriteBase* const> sprites, const BITMAPINFOHEADER* pDstInfo, BYTE* pDstBits,
                std::int16_t nTransparent) {
  prefetch::EachItemAsking(
      static_cast<int>(sprites.size()), [&](int i) { sprites[i]->AskForImage(); },
      [&](int i) { sprites[i]->AskForDrawing(); },
      [&](int i) { sprites[i]->Draw(pDstInfo, pDstBits, nTransparent); });
}
