// The framework's message box. The dialog layer installs the real modal box;
// until then each call answers IDOK at once. Every call is recorded (tests read the record).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/WinUser.h"

int AfxMessageBox(const char* text, UINT type = MB_OK | MB_ICONEXCLAMATION);

using MessageBoxHandler = std::function<int(const char* text, UINT type)>;
// Replaces the implementation; an empty handler restores the recording one.
void SetMessageBoxHandler(MessageBoxHandler handler);

struct RecordedMessageBox {
  std::string text;
  UINT type = 0;
};
const std::vector<RecordedMessageBox>& RecordedMessageBoxes();
void ClearRecordedMessageBoxes();
