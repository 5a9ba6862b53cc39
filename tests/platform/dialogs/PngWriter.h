// Writes an 8-bit picture as an indexed PNG through the display's static
// colours, so that tests can leave renders in the build folder to look at.
#pragma once

#include <cstdint>
#include <filesystem>

// pixels: width * height indices, rows top-down, pitch bytes apart. False when the file cannot be written.
bool WriteStaticColourPng(const std::filesystem::path& file, const std::uint8_t* pixels, int pitch, int width,
                          int height);
