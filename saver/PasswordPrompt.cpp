#include "saver/PasswordPrompt.h"

#include <utility>

namespace {
PasswordPromptFactory& Factory() {
  static PasswordPromptFactory factory;
  return factory;
}
}  // namespace

void SetPasswordPromptFactory(PasswordPromptFactory factory) { Factory() = std::move(factory); }

std::unique_ptr<CSaverPrompt> MakePasswordPrompt() {
  if (Factory()) return Factory()();
  // No prompt dialog is built into this program yet.
  return nullptr;
}
