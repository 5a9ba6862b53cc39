// The backend that shows the program on the user's desktop.
#pragma once

#include <memory>
#include <string>

#include "platform/Backend.h"

// Opens the display and installs the platform screen at the desktop's size.
// Returns null, with a one-line reason in `error`, when no display can be opened.
std::unique_ptr<Backend> CreateDesktopBackend(std::string& error);
