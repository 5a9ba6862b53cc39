// The scene's state as one JSON line: every sprite's rectangle and motion,
// in table order, and the burst bookkeeping.
#pragma once

#include <string>

class CMainFrame;

std::string SceneTraceLine(int step, CMainFrame& frame);
