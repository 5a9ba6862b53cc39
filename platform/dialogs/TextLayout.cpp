/*
 * Splits text at newlines, then fills each paragraph's lines greedily with words. Lines are
 * offsets into the caller's text, and an empty paragraph still gives one empty line.
 */
#include "platform/dialogs/TextLayout.h"

#include "platform/dialogs/Font.h"

namespace {

void WrapParagraph(const Font& font, std::string_view text, std::size_t begin, std::size_t end, int width,
                   std::vector<TextLine>& out) {
  std::size_t start = begin;
  while (true) {
    std::size_t lineEnd = start;  // end of the last word that fits
    std::size_t pos = start;
    while (pos < end) {
      std::size_t wordEnd = pos;
      while (wordEnd < end && text[wordEnd] == ' ') ++wordEnd;
      while (wordEnd < end && text[wordEnd] != ' ') ++wordEnd;
      const bool first = lineEnd == start;
      // The first word is accepted unmeasured, so each round advances even when nothing fits. If
      // five characters fit, "ab cd ef" gives [0, 5) and [6, 8).
      if (!first && font.TextWidth(text.substr(start, wordEnd - start)) > width) break;
      lineEnd = pos = wordEnd;
    }
    out.push_back(TextLine{start, lineEnd});
    start = lineEnd;
    while (start < end && text[start] == ' ') ++start;
    if (start >= end) return;
  }
}

}  // namespace

std::vector<TextLine> WrapLines(const Font& font, std::string_view text, int width) {
  std::vector<TextLine> lines;
  std::size_t begin = 0;
  while (true) {
    std::size_t nl = text.find('\n', begin);
    const std::size_t stop = nl == std::string_view::npos ? text.size() : nl;
    // The '\r' is dropped only if it belongs to this paragraph.
    const std::size_t end = (stop > begin && text[stop - 1] == '\r') ? stop - 1 : stop;
    WrapParagraph(font, text, begin, end, width, lines);
    if (nl == std::string_view::npos) break;
    begin = nl + 1;
  }
  return lines;
}
