// Window classes: the class style, cursor, background brush and icon shared
// by the windows created with a class name. The framework makes up names
// for the combinations it is asked for.
#pragma once

#include <string>

#include "platform/WinUser.h"

struct WndClassInfo {
  UINT style = 0;
  HCURSOR cursor = nullptr;
  HBRUSH background = nullptr;
  HICON icon = nullptr;
};

// FALSE when the name is taken by another class.
BOOL RegisterWndClass(const char* name, const WndClassInfo& info);
const WndClassInfo* FindWndClass(const std::string& name);
// A class with exactly these attributes; the same name for the same attributes.
const char* AfxRegisterWndClass(UINT classStyle, HCURSOR cursor = nullptr, HBRUSH background = nullptr,
                                HICON icon = nullptr);
// The class used when a window is created without a class name.
inline constexpr const char* kDefaultWndClass = "AfxWnd";
// The class of dialog boxes.
inline constexpr const char* kDialogClass = "#32770";
