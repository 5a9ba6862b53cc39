// Drawing many sprites one after another, each asking for what it reads while the
// ones before it draw.
#pragma once

#include <cstdint>
#include <span>

#include "gfx/Sprite.h"
#include "platform/WinTypes.h"

// Draws every sprite in order, as Draw draws it. A sprite's picture index is asked for a few
// draws before it and, once that has arrived, the first lines its copy reads: a step that
// starts with cold caches otherwise waits, for every sprite in turn, on one miss to find the
// index and another to find the moves it points to.
void DrawInTurn(std::span<CSpriteBase* const> sprites, const BITMAPINFOHEADER* pDstInfo, BYTE* pDstBits,
                std::int16_t nTransparent);
