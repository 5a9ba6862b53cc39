// Desktop key codes to the program's virtual-key codes.
#pragma once

#include <SDL.h>

#include "platform/WinTypes.h"

// A key with no virtual-key code of its own; still a key press.
inline constexpr UINT kVkUnassigned = 0xFF;

UINT VirtualKeyFor(SDL_Keycode key);
