// Mouse cursors: the stock ones and those of the program's resources. The
// screen shows no cursor pictures; the backend is told whether a pointer is
// visible at all (no cursor, or one whose every pixel is transparent, hides it).
#pragma once

#include "platform/Resources.h"
#include "platform/WinUser.h"

// A stock cursor when instance is null (IDC_ARROW, IDC_WAIT, ...), else cursor resource `name`; null when missing.
HCURSOR LoadCursor(HINSTANCE instance, const ResName& name);
// Returns the cursor shown before.
HCURSOR SetCursor(HCURSOR cursor);
HCURSOR GetCursor();
// Whether the cursor shows anything.
bool CursorHasPixels(HCURSOR cursor);
