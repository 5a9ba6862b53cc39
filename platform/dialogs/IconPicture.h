// Icon resources drawn on an 8-bit canvas: a 4-bit colour picture with its
// transparency mask, each colour shown as the nearest static colour.
#pragma once

#include <cstdint>
#include <span>

class Canvas8;

// Draws the icon image (header, 16-colour table, colour rows, mask rows,
// both bottom-up) with its top-left at (x, y). False when it is not one.
bool DrawIconImage(Canvas8& canvas, int x, int y, std::span<const std::uint8_t> image);
// The program's icon resource `id`; false when there is none.
bool DrawIconResource(Canvas8& canvas, int x, int y, int id);
