/*
 * Builds the version resource as one run of bytes by nesting blocks. Each block reserves its two
 * length fields, lets callbacks append its value and children to the same buffer, then goes back
 * to fill the lengths in. The root carries the fixed version numbers, and under it come the string
 * table and the translation pair.
 */
#include "res/generator/VersionBlock.h"

#include <cstdio>

namespace resgen {
namespace {

void Align(Bytes& out, std::size_t blockStart) {
  while ((out.size() - blockStart) % 4) out.push_back(0);
}

// Appends one block; `value` and `children` are written by the callbacks.
template <typename Value, typename Children>
void Block(Bytes& out, const std::string& key, Value&& value, Children&& children) {
  const std::size_t start = out.size();
  // Both lengths are known only after the callbacks have run, so zeros hold their places.
  Put16(out, 0);
  Put16(out, 0);
  out.insert(out.end(), key.begin(), key.end());
  out.push_back(0);
  Align(out, start);
  const std::size_t valueStart = out.size();
  value(out);
  // Measured before the padding, which counts in the block's length but not in the value's.
  const std::size_t valueLength = out.size() - valueStart;
  Align(out, start);
  children(out);
  // For the key "Translation" this is 4 + 11 + 1 = 16, plus a 4-byte value: 20. Being padded, a
  // block is a multiple of four long, so the next sibling starts aligned.
  const std::size_t length = out.size() - start;
  out[start] = static_cast<std::uint8_t>(length), out[start + 1] = static_cast<std::uint8_t>(length >> 8);
  out[start + 2] = static_cast<std::uint8_t>(valueLength), out[start + 3] = static_cast<std::uint8_t>(valueLength >> 8);
}

void Nothing(Bytes&) {}

}  // namespace

Bytes EncodeVersionBlock(const VersionFields& f) {
  Bytes out;
  auto fixed = [&](Bytes& o) {
    // Version 1, 0, 0, 1 gives ms 0x00010000 and ls 0x00000001.
    const std::uint32_t ms = (std::uint32_t{f.version[0]} << 16) | f.version[1];
    const std::uint32_t ls = (std::uint32_t{f.version[2]} << 16) | f.version[3];
    Put32(o, 0xFEEF04BD);  // signature
    Put32(o, 0x00010000);  // structure version
    Put32(o, ms), Put32(o, ls);  // file version
    Put32(o, ms), Put32(o, ls);  // product version
    Put32(o, 0x3F);        // flags mask
    Put32(o, 0);           // flags
    Put32(o, 0x00000001);  // 16-bit Windows
    Put32(o, 0x00000001);  // an application
    Put32(o, 0);           // subtype
    Put32(o, 0), Put32(o, 0);  // date
  };
  // Eight hex digits and the terminator: 0x0409 and 0x04E4 give "040904E4".
  char tableKey[9];
  std::snprintf(tableKey, sizeof tableKey, "%04X%04X", f.language, f.codePage);
  Block(out, "VS_VERSION_INFO", fixed, [&](Bytes& o) {
    Block(o, "StringFileInfo", Nothing, [&](Bytes& o2) {
      Block(o2, tableKey, Nothing, [&](Bytes& o3) {
        for (const auto& entry : f.strings) {
          // Named, not bound: clang 14 does not let a lambda capture a structured binding.
          const std::string& text = entry.second;
          Block(o3, entry.first, [&](Bytes& v) { v.insert(v.end(), text.begin(), text.end()), v.push_back(0); }, Nothing);
        }
      });
    });
    Block(o, "VarFileInfo", Nothing, [&](Bytes& o2) {
      // The same pair as in the table key above, here as two binary words.
      Block(o2, "Translation", [&](Bytes& v) { Put16(v, f.language), Put16(v, f.codePage); }, Nothing);
    });
  });
  return out;
}

}  // namespace resgen
