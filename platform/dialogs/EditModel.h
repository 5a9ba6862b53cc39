// The text of a single-line edit control with its caret, selection and
// horizontal scroll position. It knows nothing of windows or painting: the
// control feeds it keys and characters and draws what it reports.
//
// Positions are byte offsets into the text (Windows-1252, one byte a
// character). The selection runs between the anchor and the caret; the caret
// is the end that moves when Shift extends it.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>

#include "platform/WinTypes.h"

class EditModel {
 public:
  // Pixel width of a piece of the displayed text.
  using Measure = std::function<int(std::string_view)>;

  explicit EditModel(DWORD style = ES_LEFT) : m_style(style) {}

  DWORD Style() const { return m_style; }
  bool IsPassword() const { return (m_style & ES_PASSWORD) != 0; }
  bool ScrollsHorizontally() const { return (m_style & ES_AUTOHSCROLL) != 0; }

  // The pixel width of the text area and how to measure text. Without a
  // layout the text is unbounded and never scrolls. Without ES_AUTOHSCROLL,
  // insertions that would make the text wider than the area are refused.
  void SetLayout(int width, Measure measure);

  // Replaces the whole text; caret at the start, nothing selected, unscrolled.
  void SetText(std::string_view text);
  const std::string& GetText() const { return m_text; }
  // What the field shows: the text, or one '*' per character in password style.
  std::string DisplayText() const;

  int Caret() const { return m_caret; }
  int Anchor() const { return m_anchor; }
  // Ordered selection [first, second); empty when first == second.
  std::pair<int, int> Selection() const;
  bool HasSelection() const { return m_caret != m_anchor; }
  // Anchor at start, caret at end; -1 stands for the end of the text.
  void SetSel(int start, int end);
  void SelectAll() { SetSel(0, -1); }

  // Replaces the selection with text (typing, pasting). Without horizontal
  // scrolling only the longest start of text that fits is inserted. Returns
  // false when nothing changed because nothing fitted.
  bool ReplaceSelection(std::string_view text);
  bool TypeChar(char c) { return ReplaceSelection(std::string_view(&c, 1)); }
  // Delete the selection, else the character before (Backspace) or after (Delete) the caret.
  bool Backspace();
  bool Delete();
  // Caret movements; extend keeps the anchor (Shift held), otherwise the selection collapses.
  void Home(bool extend);
  void End(bool extend);
  void Left(bool extend);
  void Right(bool extend);

  // Keyboard entry points of the control: WM_KEYDOWN and WM_CHAR. Return
  // whether the key was the edit's own (a refused insertion still counts).
  bool KeyDown(UINT vk, bool shift, bool ctrl);
  bool Char(unsigned char c);

  // First displayed character at the left edge of the text area, and its pixel offset.
  int FirstVisible() const { return m_firstVisible; }
  int ScrollOffset() const;
  // Pixel x of the caret relative to the text area's left edge, after scrolling.
  int CaretX() const;

 private:
  int Width(std::string_view displayed) const { return m_measure ? m_measure(displayed) : 0; }
  bool Fits(std::string_view displayedText) const;
  void MoveCaret(int pos, bool extend);
  void EraseSelection();
  void KeepCaretVisible();

  DWORD m_style;
  std::string m_text;
  int m_caret = 0;
  int m_anchor = 0;
  int m_firstVisible = 0;
  int m_width = 0;
  Measure m_measure;
};
