// The desktop backend on Windows: the platform's seam over the Windows side
// (Win32Desktop, WaveSound), translating between the platform's types and
// the plain ones that side speaks.
#pragma once

#include <memory>
#include <string>

#include "platform/Backend.h"
#include "platform/win32/NativeTypes.h"

// Opens the desktop for a mode of the Windows command line and installs the
// platform screen at its size: the primary monitor's, or the preview host's.
std::unique_ptr<Backend> CreateWin32Backend(const win32::HostWindow& host, std::string& error);
