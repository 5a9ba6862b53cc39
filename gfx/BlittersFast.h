// The fast row loops, one entry per instruction set built in, slowest first.
#pragma once

#include <span>

#include "gfx/Blitters.h"

std::span<const RowLoops> FastRowLoopVariants();
