/*
 * Splits a label into its shown text and the positions of its access characters in one pass, from
 * which the key is taken.
 */
#include "platform/dialogs/Mnemonic.h"

MnemonicText ParseMnemonic(std::string_view label) {
  MnemonicText out;
  out.text.reserve(label.size());
  for (std::size_t i = 0; i < label.size(); ++i) {
    if (label[i] != '&') {
      out.text += label[i];
      continue;
    }
    if (i + 1 == label.size()) break;  // a trailing '&' prefixes nothing
    ++i;
    // The position is that in the output: "a&&b&c" becomes "a&bc" with 3 underlined.
    if (label[i] != '&') out.underlined.push_back(out.text.size());
    out.text += label[i];
  }
  return out;
}

char MnemonicKey(std::string_view label) {
  const MnemonicText parsed = ParseMnemonic(label);
  if (parsed.underlined.empty()) return 0;
  const char c = parsed.text[parsed.underlined.front()];
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}
