// The prompt a protected saver asks for its password through. The saver
// only needs its result: 1 when the typed password matched the stored one,
// anything else when it was cancelled, timed out or could not be shown.
#pragma once

#include <functional>
#include <memory>

class CSaverPrompt {
 public:
  virtual ~CSaverPrompt() = default;
  virtual int DoModal() = 0;
};

// The caption by which the prompt is recognised while it is open.
inline constexpr const char* kPasswordPromptCaption = "Password please";

using PasswordPromptFactory = std::function<std::unique_ptr<CSaverPrompt>()>;

// Replaces the prompt the saver opens (tests script one); an empty factory restores the default.
void SetPasswordPromptFactory(PasswordPromptFactory factory);
// A new prompt, constructed with no parent; it reads the stored password now.
// Null when no prompt can be made, which counts as not accepted.
std::unique_ptr<CSaverPrompt> MakePasswordPrompt();
