// The program's icon, drawn from the glimmet, and its invisible cursor.
#pragma once

#include "res/generator/Encoders.h"

namespace resgen {

// 32 x 32, 16 colours: the glimmet's head and antenna.
Bytes MakeProgramIcon();
// 32 x 32 monochrome, every pixel transparent.
Bytes MakeBlankCursor();

}  // namespace resgen
