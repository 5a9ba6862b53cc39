// Breaking text into lines that fit a width, the way static controls do
// (word breaks only: a word wider than the line stands alone and overflows).
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

class Font;

struct TextLine {
  std::size_t begin = 0;  // [begin, end) of the text, without the blanks at the break
  std::size_t end = 0;
  friend bool operator==(const TextLine&, const TextLine&) = default;
};

// Lines of text within width pixels; '\n' (or "\r\n") always starts a new line.
std::vector<TextLine> WrapLines(const Font& font, std::string_view text, int width);
