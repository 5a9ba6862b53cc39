// Runs the saver on the headless platform with the virtual clock and writes
// what the screen shows after the chosen frame steps, and the scene's trace.
#pragma once

#include <string>

#include "tools/zumbly-render/RenderOptions.h"

// 0 on success, with one line in *summary (when given) that says what was
// written and how long it took; otherwise the reason is in *error and the
// result is the exit status.
int RunRender(const RenderOptions& options, std::string* error, std::string* summary = nullptr);
