// Control labels with mnemonics: "&x" shows x underlined and makes x the
// control's access key; "&&" shows one '&'.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

struct MnemonicText {
  std::string text;                     // what is shown
  std::vector<std::size_t> underlined;  // positions in text drawn underlined
};

MnemonicText ParseMnemonic(std::string_view label);
// The access key of a label, upper-cased (ASCII letters), or 0 when it has none.
char MnemonicKey(std::string_view label);
