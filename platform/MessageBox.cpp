/*
 * Records each message box call and passes it to the installed handler, if any.
 */
#include "platform/MessageBox.h"

namespace {
MessageBoxHandler& Handler() {
  static MessageBoxHandler handler;
  return handler;
}
std::vector<RecordedMessageBox>& Record() {
  static std::vector<RecordedMessageBox> record;
  return record;
}
}  // namespace

int AfxMessageBox(const char* text, UINT type) {
  // Recorded before the handler runs, so a box opened from within the handler is listed after this
  // one.
  Record().push_back(RecordedMessageBox{text ? text : "", type});
  if (Handler()) return Handler()(text ? text : "", type);
  return IDOK;
}

void SetMessageBoxHandler(MessageBoxHandler handler) { Handler() = std::move(handler); }
const std::vector<RecordedMessageBox>& RecordedMessageBoxes() { return Record(); }
void ClearRecordedMessageBoxes() { Record().clear(); }
