// The version resource in the 16-bit layout: blocks of (length, value length,
// key, value, children), keys and texts in the ANSI code page, each part
// aligned to four bytes from the block's start.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "res/generator/Encoders.h"

namespace resgen {

struct VersionFields {
  std::uint16_t version[4];  // file and product version, most significant first
  std::vector<std::pair<std::string, std::string>> strings;
  std::uint16_t language, codePage;
};

Bytes EncodeVersionBlock(const VersionFields& fields);

}  // namespace resgen
