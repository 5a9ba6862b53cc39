// Every label of the program's dialogs fits the rectangle its template gives
// it, in the face we draw with: nothing is cut off at a control's edge; and
// what each control draws keeps clear of what its neighbours draw.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "DialogTestSupport.h"
#include "platform/Screen.h"
#include "platform/dialogs/Dialog.h"
#include "platform/dialogs/DialogControl.h"
#include "platform/dialogs/DialogUnits.h"
#include "platform/dialogs/Font.h"
#include "platform/dialogs/Mnemonic.h"
#include "res/DialogTemplates.h"

namespace {

// Room a check box or radio button keeps left of its text: the 13-pixel box and a gap.
constexpr int kButtonMarkWidth = 16;

bool IsSingleLineLabel(const DialogItemTemplate& item) {
  if (item.text.empty()) return false;
  if (item.className == "STATIC") return (item.style & 0xF) != SS_ICON;
  if (item.className == "BUTTON") {
    const DWORD kind = item.style & 0xF;
    return kind == BS_AUTOCHECKBOX || kind == BS_AUTORADIOBUTTON;
  }
  return false;
}

TEST(DialogLayoutFit, EveryCheckRadioAndStaticLabelFitsItsRectangle) {
  const Font& font = Font::Dialog();
  const DialogUnits units(BaseUnitsOf(font));
  int checked = 0;
  for (const auto& [id, tmpl] : ProgramDialogTemplates()) {
    for (const DialogItemTemplate& item : tmpl.items) {
      if (!IsSingleLineLabel(item)) continue;
      const int room = units.ToPixelsX(item.cx) - (item.className == "BUTTON" ? kButtonMarkWidth : 0);
      const int lines = std::max(1, units.ToPixelsY(item.cy) / font.Height());
      const int needed = font.TextWidth(ParseMnemonic(item.text).text);
      EXPECT_LE(needed, room * lines) << "dialog " << id << ": \"" << item.text << "\" needs " << needed
                                      << " px, has " << room << " px on " << lines << " line(s)";
      ++checked;
    }
  }
  EXPECT_GT(checked, 15);
}

}  // namespace

// ---- Every control clears its neighbours, as drawn ----------------------

namespace {

// What two controls draw is at least a blank apart, so that a label never
// reads as part of the control beside it.
int MinGap() { return Font::Dialog().CharWidth(' '); }

struct Drawn {
  std::string what;
  RECT ink;  // screen pixels, right and bottom exclusive; empty when nothing is drawn
};

bool Empty(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

int Gap(const RECT& a, const RECT& b) {
  const int across = std::max(b.left - a.right, a.left - b.right);
  const int down = std::max(b.top - a.bottom, a.top - b.bottom);
  return std::max(across, down);
}

class DialogClearanceTest : public DialogTest, public ::testing::WithParamInterface<int> {
 protected:
  // The ground of the dialog: what most of its client area shows.
  static std::uint8_t Ground(const RECT& client) {
    std::array<int, 256> count{};
    for (int y = client.top; y < client.bottom; ++y) {
      for (int x = client.left; x < client.right; ++x) ++count[TheScreen().At(x, y)];
    }
    return static_cast<std::uint8_t>(std::max_element(count.begin(), count.end()) - count.begin());
  }
  // The bounds of what differs from the ground inside the window.
  static RECT InkOf(HWND window, std::uint8_t ground) {
    RECT r;
    ::GetWindowRect(window, &r);
    RECT ink{r.right, r.bottom, r.left, r.top};
    for (int y = std::max<int>(r.top, 0); y < std::min<int>(r.bottom, TheScreen().Height()); ++y) {
      for (int x = std::max<int>(r.left, 0); x < std::min<int>(r.right, TheScreen().Width()); ++x) {
        if (TheScreen().At(x, y) == ground) continue;
        ink.left = std::min<LONG>(ink.left, x);
        ink.top = std::min<LONG>(ink.top, y);
        ink.right = std::max<LONG>(ink.right, x + 1);
        ink.bottom = std::max<LONG>(ink.bottom, y + 1);
      }
    }
    return ink;
  }
};

TEST_P(DialogClearanceTest, WhatEachControlDrawsKeepsApartFromTheOthers) {
  CDialog dlg(static_cast<UINT>(GetParam()));
  std::vector<Drawn> drawn;
  std::vector<Drawn> frames;  // group boxes: the inside of their frame
  Script({[&] {
            // The focus goes to an edit, if there is one, so that no focus frame is measured.
            for (const auto& c : dlg.Controls()) {
              if (c->GetKind() == CDialogControl::Kind::Edit) {
                dlg.GotoDlgCtrl(c.get());
                break;
              }
            }
          },
          [&] {
            RECT client;
            ::GetClientRect(dlg.m_hWnd, &client);
            POINT origin{0, 0};
            ::ClientToScreen(dlg.m_hWnd, &origin);
            client = OffsetRectBy(client, origin.x, origin.y);
            const std::uint8_t ground = Ground(client);
            for (const auto& c : dlg.Controls()) {
              const std::string what = c->Item().text.empty() ? "control " + std::to_string(c->Item().id)
                                                              : "\"" + c->Item().text + "\"";
              const RECT ink = InkOf(c->m_hWnd, ground);
              if (c->GetKind() != CDialogControl::Kind::GroupBox) {
                drawn.push_back({what, ink});
                continue;
              }
              // A frame around others: its lines are as thick as the run of ink at its left
              // edge, halfway down; its top line starts where the left one does, below the
              // caption's top.
              const int middle = (ink.top + ink.bottom) / 2;
              int thickness = 0;
              while (ink.left + thickness < ink.right && TheScreen().At(ink.left + thickness, middle) != ground) {
                ++thickness;
              }
              int topLine = ink.top;
              while (topLine < ink.bottom && TheScreen().At(ink.left, topLine) == ground) ++topLine;
              frames.push_back({what, RECT{static_cast<std::int16_t>(ink.left + thickness),
                                           static_cast<std::int16_t>(topLine + thickness),
                                           static_cast<std::int16_t>(ink.right - thickness),
                                           static_cast<std::int16_t>(ink.bottom - thickness)}});
            }
          },
          Keys({VK_ESCAPE})});
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  ASSERT_FALSE(drawn.empty());
  for (std::size_t i = 0; i < drawn.size(); ++i) {
    EXPECT_FALSE(Empty(drawn[i].ink)) << drawn[i].what << " draws nothing";
    for (std::size_t j = i + 1; j < drawn.size(); ++j) {
      if (Empty(drawn[i].ink) || Empty(drawn[j].ink)) continue;
      EXPECT_GE(Gap(drawn[i].ink, drawn[j].ink), MinGap())
          << "dialog " << GetParam() << ": " << drawn[i].what << " and " << drawn[j].what << " are "
          << Gap(drawn[i].ink, drawn[j].ink) << " px apart";
    }
    // Inside a frame, clear of its lines.
    for (const Drawn& frame : frames) {
      const RECT& a = drawn[i].ink;
      const RECT& f = frame.ink;
      const bool inside = a.left >= f.left - MinGap() && a.right <= f.right + MinGap() &&
                          a.top >= f.top - MinGap() && a.bottom <= f.bottom + MinGap();
      if (!inside) continue;
      const int clearance = std::min({a.left - f.left, f.right - a.right, a.top - f.top, f.bottom - a.bottom});
      EXPECT_GE(clearance, MinGap()) << "dialog " << GetParam() << ": " << drawn[i].what << " is " << clearance
                                     << " px from the frame of " << frame.what;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(ProgramDialogs, DialogClearanceTest, ::testing::Values(2003, 100, 103, 104),
                         [](const auto& info) { return "Dialog" + std::to_string(info.param); });

}  // namespace
