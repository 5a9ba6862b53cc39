// The backend that shows the program on the user's desktop.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/Backend.h"

// Opens the display and installs the platform screen at the desktop's size.
// Returns null, with a one-line reason in `error`, when no display can be opened.
std::unique_ptr<Backend> CreateDesktopBackend(std::string& error);

// Module mode: the screen is the window `windowId` of another program (0: the
// root window), at that window's size, and follows it when it is resized.
// Returns null, with a one-line reason in `error`, when there is no such window.
std::unique_ptr<Backend> CreateModuleBackend(std::uint64_t windowId, std::string& error);
