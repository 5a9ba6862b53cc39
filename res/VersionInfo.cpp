/*
 * Decodes a version resource by walking its nested blocks. ReadBlock checks one block and splits
 * it into key, value and children, ForEachChild steps through a run of such blocks, and
 * ParseVersionInfo checks the root and collects fields through nested callbacks. A malformed block
 * met at any visited level makes the whole result empty.
 */
#include "res/VersionInfo.h"

#include <functional>

namespace {

// Little-endian, with no bounds check: the caller must know that the bytes exist.
std::uint32_t Read16(std::span<const std::uint8_t> b, std::size_t at) { return b[at] | (b[at + 1] << 8); }
std::uint32_t Read32(std::span<const std::uint8_t> b, std::size_t at) { return Read16(b, at) | (Read16(b, at + 2) << 16); }
// Rounds up to a multiple of four: 5 becomes 8, and 8 stays 8.
std::size_t Align4(std::size_t v) { return (v + 3) & ~std::size_t{3}; }

// The spans point into the caller's bytes and are valid only as long as those are; the key is a
// copy.
struct Block {
  std::string key;
  std::span<const std::uint8_t> value;
  std::span<const std::uint8_t> children;
};

// One block at the start of `bytes`, with its length; empty when malformed.
std::optional<std::pair<Block, std::size_t>> ReadBlock(std::span<const std::uint8_t> bytes) {
  if (bytes.size() < 4) return std::nullopt;
  const std::size_t length = Read16(bytes, 0), valueLength = Read16(bytes, 2);
  // The length includes the four header bytes. Refusing less than 4 also guarantees that
  // ForEachChild moves forward.
  if (length < 4 || length > bytes.size()) return std::nullopt;
  std::size_t at = 4;
  std::string key;
  while (at < length && bytes[at]) key.push_back(static_cast<char>(bytes[at++]));
  if (at >= length) return std::nullopt;
  // Skips the key's zero byte and its padding. "VS_VERSION_INFO" has 15 letters, so the value
  // starts at 4 + 15 + 1 = 20.
  at = Align4(at + 1);
  if (at + valueLength > length) return std::nullopt;
  Block b{key, bytes.subspan(at, valueLength), {}};
  at = Align4(at + valueLength);
  if (at < length) b.children = bytes.subspan(at, length - at);
  return std::pair{b, length};
}

// Fewer than four bytes left over count as padding. No children at all is a success.
bool ForEachChild(std::span<const std::uint8_t> children, const std::function<bool(const Block&)>& visit) {
  std::size_t at = 0;
  while (at + 4 <= children.size()) {
    auto block = ReadBlock(children.subspan(at));
    if (!block || !visit(block->first)) return false;
    at = Align4(at + block->second);
  }
  return true;
}

}  // namespace

std::optional<VersionInfo> ParseVersionInfo(std::span<const std::uint8_t> bytes) {
  auto root = ReadBlock(bytes);
  // The size test also covers the fixed reads below, the last of which ends at byte 40.
  if (!root || root->first.key != "VS_VERSION_INFO" || root->first.value.size() != 52) return std::nullopt;
  const auto fixed = root->first.value;
  if (Read32(fixed, 0) != 0xFEEF04BD) return std::nullopt;
  VersionInfo info;
  // High word first: ms 0x00010002 and ls 0x00030004 give 1, 2, 3, 4.
  auto split = [](std::uint16_t* out, std::uint32_t ms, std::uint32_t ls) {
    out[0] = static_cast<std::uint16_t>(ms >> 16), out[1] = static_cast<std::uint16_t>(ms);
    out[2] = static_cast<std::uint16_t>(ls >> 16), out[3] = static_cast<std::uint16_t>(ls);
  };
  split(info.fileVersion, Read32(fixed, 8), Read32(fixed, 12));
  split(info.productVersion, Read32(fixed, 16), Read32(fixed, 20));
  info.fileOS = Read32(fixed, 32);
  info.fileType = Read32(fixed, 36);
  bool ok = ForEachChild(root->first.children, [&](const Block& b) {
    if (b.key == "StringFileInfo") {
      return ForEachChild(b.children, [&](const Block& table) {
        // A key already stored means that an earlier table was taken, so this one is skipped
        // without failing.
        if (!info.stringTableKey.empty()) return true;
        info.stringTableKey = table.key;
        return ForEachChild(table.children, [&](const Block& s) {
          std::string text(s.value.begin(), s.value.end());
          if (!text.empty() && text.back() == '\0') text.pop_back();
          info.strings[s.key] = text;
          return true;
        });
      });
    }
    if (b.key == "VarFileInfo") {
      return ForEachChild(b.children, [&](const Block& var) {
        if (var.key == "Translation" && var.value.size() >= 4 && info.language == 0) {
          info.language = static_cast<std::uint16_t>(Read16(var.value, 0));
          info.codePage = static_cast<std::uint16_t>(Read16(var.value, 2));
        }
        return true;
      });
    }
    return true;
  });
  if (!ok) return std::nullopt;
  return info;
}
