// The binary resources compiled into the program: a table written by the
// resource generator at build time.
#pragma once

#include <cstdint>
#include <span>

struct EmbeddedResource {
  int typeId;            // RT_* number, or 0 when the type is a text
  const char* typeName;  // the type's text when typeId is 0
  int id;
  std::span<const std::uint8_t> bytes;
};

std::span<const EmbeddedResource> EmbeddedResources();
