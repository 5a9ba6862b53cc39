// The backend of a real desktop session (implemented with SDL2 in
// platform/sdl2/). Null, with the reason in `error`, when there is no display.
#pragma once

#include <memory>
#include <string>

#include "platform/Backend.h"

std::unique_ptr<Backend> CreateDesktopBackend(std::string& error);
