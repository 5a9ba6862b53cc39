// Reads the program's version resource (the 16-bit layout: blocks of length,
// value length, key and value, aligned to four bytes) back into fields.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>

struct VersionInfo {
  std::uint16_t fileVersion[4]{};
  std::uint16_t productVersion[4]{};
  std::uint32_t fileOS = 0, fileType = 0;
  std::map<std::string, std::string> strings;  // of the first string table
  std::string stringTableKey;                  // e.g. "040904E4"
  std::uint16_t language = 0, codePage = 0;    // the first translation
};

// Empty when the bytes are not a well-formed version block.
std::optional<VersionInfo> ParseVersionInfo(std::span<const std::uint8_t> bytes);
