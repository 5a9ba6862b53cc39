/*
 * Fills the platform's resource registry from two sources: the embedded table of binary resources,
 * and the strings and dialogs built in code.
 */
#include "res/ProgramResources.h"

#include "platform/Resources.h"
#include "res/DialogTemplates.h"
#include "res/EmbeddedResource.h"
#include "res/ResourceIds.h"

void RegisterProgramResources() {
  for (const auto& r : EmbeddedResources()) {
    // A zero typeId means the type is a text, so typeName selects the other overload.
    if (r.typeId) {
      RegisterResource(r.typeId, r.id, r.bytes);
    } else {
      RegisterResource(r.typeName, r.id, r.bytes);
    }
  }
  RegisterString(kStringAppTitle, "Screen Saver");
  RegisterString(kStringParseInt, "Please enter an integer.");
  // %1 and %2 are placeholders for the limits, to be filled in before display.
  RegisterString(kStringParseIntRange, "Please enter an integer between %1 and %2.");
  RegisterString(kStringParseStringSize, "Please enter no more than %1 characters.");
  for (auto& [id, tmpl] : ProgramDialogTemplates()) RegisterDialogTemplate(id, std::move(tmpl));
}
