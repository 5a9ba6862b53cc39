// A dialog template as data: the dialog's frame and its controls in
// template order, which is also the tab order. Units are dialog units.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/WinTypes.h"

struct DialogItemTemplate {
  int id = 0;                 // -1 for controls without an id
  std::string className;      // "BUTTON", "EDIT" or "STATIC"
  DWORD style = 0;            // WS_* | BS_* / ES_* / SS_* bits
  std::string text;
  std::int16_t x = 0, y = 0, cx = 0, cy = 0;
};

struct DialogTemplate {
  DWORD style = 0;            // WS_* | DS_* bits of the dialog frame
  std::int16_t x = 0, y = 0, cx = 0, cy = 0;
  std::string caption;
  std::string fontName;
  int pointSize = 8;
  std::vector<DialogItemTemplate> items;
};
