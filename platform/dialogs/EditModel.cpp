/*
 * Edits one line of text and tracks its caret, anchor and first visible character. Keys and
 * characters end up in a few primitives that change the text or move the caret, then call
 * KeepCaretVisible to bring the scroll position back in line. Caret and anchor stay between 0 and
 * the text size, which the erase and insert calls depend on. Fields that don't scroll limit
 * insertions by measured width instead.
 */
#include "platform/dialogs/EditModel.h"

#include <algorithm>

void EditModel::SetLayout(int width, Measure measure) {
  m_width = std::max(width, 0);
  m_measure = std::move(measure);
  KeepCaretVisible();
}

// The width is not checked here, so text set this way may be wider than a field that doesn't
// scroll.
void EditModel::SetText(std::string_view text) {
  m_text.assign(text);
  m_caret = m_anchor = 0;
  m_firstVisible = 0;
}

std::string EditModel::DisplayText() const {
  return IsPassword() ? std::string(m_text.size(), '*') : m_text;
}

std::pair<int, int> EditModel::Selection() const { return {std::min(m_caret, m_anchor), std::max(m_caret, m_anchor)}; }

void EditModel::SetSel(int start, int end) {
  const int size = static_cast<int>(m_text.size());
  // Each out-of-range value, not just -1, means the end: with 5 characters, -1 and 9 both become
  // 5.
  auto clamp = [size](int v) { return (v < 0 || v > size) ? size : v; };
  m_anchor = clamp(start);
  m_caret = clamp(end);
  KeepCaretVisible();
}

bool EditModel::Fits(std::string_view displayedText) const {
  if (ScrollsHorizontally() || !m_measure) return true;
  return Width(displayedText) <= m_width;
}

bool EditModel::ReplaceSelection(std::string_view text) {
  const auto [first, last] = Selection();
  std::string rest = m_text;
  rest.erase(static_cast<std::size_t>(first), static_cast<std::size_t>(last - first));
  // The longest start of text that still fits the field.
  std::size_t take = text.size();
  // Drops characters from the end of the new text until the whole line fits as displayed. With a
  // width of 30, 6-pixel characters and 3 kept ones, inserting 4 needs 42, then 36, then 30
  // pixels, so 2 go in.
  while (take > 0) {
    std::string candidate = rest;
    candidate.insert(static_cast<std::size_t>(first), text.substr(0, take));
    if (Fits(IsPassword() ? std::string(candidate.size(), '*') : candidate)) break;
    --take;
  }
  // The member text is still untouched here, so a refused insertion also keeps the selected text.
  // An empty insertion passes and just deletes the selection.
  if (take == 0 && !text.empty()) return false;
  rest.insert(static_cast<std::size_t>(first), text.substr(0, take));
  m_text = std::move(rest);
  m_caret = m_anchor = first + static_cast<int>(take);
  KeepCaretVisible();
  return true;
}

// Leaves the scroll position alone; the caller must run KeepCaretVisible afterwards.
void EditModel::EraseSelection() {
  const auto [first, last] = Selection();
  m_text.erase(static_cast<std::size_t>(first), static_cast<std::size_t>(last - first));
  m_caret = m_anchor = first;
}

bool EditModel::Backspace() {
  if (HasSelection()) {
    EraseSelection();
  } else if (m_caret > 0) {
    m_text.erase(static_cast<std::size_t>(--m_caret), 1);
    m_anchor = m_caret;
  } else {
    return false;
  }
  KeepCaretVisible();
  return true;
}

bool EditModel::Delete() {
  if (HasSelection()) {
    EraseSelection();
  } else if (m_caret < static_cast<int>(m_text.size())) {
    m_text.erase(static_cast<std::size_t>(m_caret), 1);
  } else {
    return false;
  }
  KeepCaretVisible();
  return true;
}

void EditModel::MoveCaret(int pos, bool extend) {
  // Clamping here lets Left and Right pass caret - 1 or caret + 1 without checking for the ends.
  m_caret = std::clamp(pos, 0, static_cast<int>(m_text.size()));
  if (!extend) m_anchor = m_caret;
  KeepCaretVisible();
}

void EditModel::Home(bool extend) { MoveCaret(0, extend); }
void EditModel::End(bool extend) { MoveCaret(static_cast<int>(m_text.size()), extend); }

void EditModel::Left(bool extend) {
  // Without Shift, a selection collapses to its left edge and the caret goes no further.
  if (!extend && HasSelection()) return MoveCaret(Selection().first, false);
  MoveCaret(m_caret - 1, extend);
}

void EditModel::Right(bool extend) {
  if (!extend && HasSelection()) return MoveCaret(Selection().second, false);
  MoveCaret(m_caret + 1, extend);
}

bool EditModel::KeyDown(UINT vk, bool shift, bool ctrl) {
  switch (vk) {
    case VK_HOME: Home(shift); return true;
    case VK_END: End(shift); return true;
    case VK_LEFT: Left(shift); return true;
    case VK_RIGHT: Right(shift); return true;
    // Taken even when there is nothing to delete, so the result of Delete is ignored.
    case VK_DELETE: Delete(); return true;
    case 'A':
      // A plain A is refused here so that it can arrive as a character instead.
      if (!ctrl) return false;
      SelectAll();
      return true;
    default: return false;
  }
}

bool EditModel::Char(unsigned char c) {
  // VK_BACK has the same value as the backspace character, so this test must come before the one
  // that refuses control characters.
  if (c == VK_BACK) {
    Backspace();
    return true;
  }
  if (c < 0x20 || c == 0x7F) return false;  // control characters belong to the dialog (Tab, Enter, Escape)
  TypeChar(static_cast<char>(c));
  return true;
}

void EditModel::KeepCaretVisible() {
  const int size = static_cast<int>(m_text.size());
  // A deletion may have left the old scroll position past the end of the text.
  m_firstVisible = std::clamp(m_firstVisible, 0, size);
  if (!ScrollsHorizontally() || !m_measure) {
    m_firstVisible = 0;
    return;
  }
  const std::string shown = DisplayText();
  const std::string_view view(shown);
  if (m_caret < m_firstVisible) m_firstVisible = m_caret;
  // The caret is a one-pixel line after the text left of it: it needs that pixel inside the area.
  while (m_firstVisible < m_caret &&
         Width(view.substr(m_firstVisible, m_caret - m_firstVisible)) + 1 > m_width) {
    // With 6-pixel characters, a width of 30 and the caret at 8, scrolling from 0 stops at 4: five
    // characters need 31 pixels with the caret, four need 25.
    ++m_firstVisible;
  }
  // Scroll back when text was removed and more of it fits again.
  while (m_firstVisible > 0 && Width(view.substr(m_firstVisible - 1)) + 1 <= m_width) --m_firstVisible;
}

int EditModel::ScrollOffset() const {
  const std::string shown = DisplayText();
  return Width(std::string_view(shown).substr(0, m_firstVisible));
}

// Both widths are measured from the start of the text: caret 8 and first visible 4 at 6 pixels
// each give 48 - 24 = 24.
int EditModel::CaretX() const {
  const std::string shown = DisplayText();
  return Width(std::string_view(shown).substr(0, m_caret)) - ScrollOffset();
}
