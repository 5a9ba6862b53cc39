// The four dialog templates, control by control in template order.
#include <algorithm>

#include "tests/res/ResourceFixture.h"

namespace {

// Style bits that every control carries. The table leaves them out and the comparison adds them
// back.
constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;

// One expected control. Its style holds only what goes beyond kChild, and it must be complete
// because the styles are compared for equality.
struct Item {
  int id;
  const char* cls;
  DWORD style;
  const char* text;
  int x, y, cx, cy;
};

struct Dialog {
  int id;
  const char* caption;
  const char* font;
  // The sign of x alone decides whether the position is compared, so a row fixes both coordinates
  // or neither.
  int x, y, cx, cy;  // x, y < 0: not fixed
  DWORD frameStyle;
  std::vector<Item> items;
};
void PrintTo(const Dialog& v, std::ostream* os) { *os << v.caption; }

// Frame bits that each dialog must have; further bits in a template are allowed.
const DWORD kModal = DS_MODALFRAME | WS_CAPTION | WS_SYSMENU;

// Rows are matched to the template by position, so a new control belongs at the same place in
// both. The order also matters to Windows: it sets the tab order, and a group runs from one
// WS_GROUP control to the next. Thus 1010 opens a group that 1011 and 1013 join by lacking the
// bit, which makes these three radio buttons exclude one another, and the next label with WS_GROUP
// closes it. The About box is not in this table; it has a looser test below.
const Dialog kDialogs[] = {
    {kDialogConfigure, "Configure Screen Saver", "Helv", 34, 32, 174, 207, kModal,
     {
         {108, "BUTTON", BS_AUTOCHECKBOX | WS_TABSTOP, "&Password Protected", 14, 22, 78, 10},
         {102, "EDIT", WS_BORDER | WS_TABSTOP, "", 128, 87, 16, 12},
         {106, "BUTTON", BS_AUTOCHECKBOX | WS_GROUP | WS_TABSTOP, "S&ound", 72, 45, 32, 10},
         {1, "BUTTON", BS_DEFPUSHBUTTON | WS_GROUP, "OK", 7, 184, 46, 16},
         {1004, "BUTTON", BS_PUSHBUTTON, "About", 64, 184, 46, 16},
         {2, "BUTTON", BS_PUSHBUTTON, "Cancel", 121, 184, 46, 16},
         {0, "STATIC", SS_LEFT, "Number of moving stars (20 - 90)", 17, 89, 108, 10},
         {-1, "BUTTON", BS_GROUPBOX, "Password Options", 7, 9, 160, 30},
         {109, "BUTTON", BS_PUSHBUTTON, "&Set Password", 96, 17, 66, 16},
         {-1, "BUTTON", BS_GROUPBOX, "Starfield Options", 7, 56, 160, 49},
         {-1, "STATIC", SS_LEFT | WS_GROUP, "Max speed", 17, 69, 38, 8},
         {1010, "BUTTON", BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, "&Normal", 58, 69, 34, 10},
         {1011, "BUTTON", BS_AUTORADIOBUTTON | WS_TABSTOP, "&Fast", 95, 69, 25, 10},
         {1013, "BUTTON", BS_AUTORADIOBUTTON | WS_TABSTOP, "F&astest", 125, 67, 37, 15},
         {-1, "BUTTON", BS_GROUPBOX, "Glimmet Options", 7, 112, 160, 32},
         {-1, "STATIC", SS_LEFT | WS_GROUP, "Number of glimmets", 13, 125, 59, 9},
         {1014, "BUTTON", BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, "8", 77, 125, 15, 12},
         {1015, "BUTTON", BS_AUTORADIOBUTTON | WS_TABSTOP, "16", 106, 126, 18, 10},
         {1016, "BUTTON", BS_AUTORADIOBUTTON | WS_TABSTOP, "32", 139, 125, 17, 12},
         {1019, "BUTTON", BS_GROUPBOX, "Animation Options", 7, 147, 160, 27},
         {1029, "EDIT", WS_BORDER | ES_AUTOHSCROLL | WS_TABSTOP, "", 94, 156, 16, 12},
         {-1, "STATIC", SS_LEFT | WS_GROUP, "Animation delay (1-100)", 12, 159, 78, 8},
         {-1, "STATIC", SS_LEFT | WS_GROUP, "milliseconds", 113, 158, 40, 11},
     }},
    {kDialogChangePassword, "Change Password", "MS Sans Serif", -1, -1, 187, 95, kModal,
     {
         {104, "EDIT", ES_PASSWORD | WS_BORDER | WS_TABSTOP, "", 96, 8, 80, 14},
         {100, "STATIC", SS_LEFT, "&Old Password:", 8, 8, 80, 14},
         {101, "STATIC", SS_LEFT, "&New Password:", 7, 32, 80, 14},
         {105, "EDIT", ES_PASSWORD | WS_BORDER | WS_TABSTOP, "", 95, 30, 80, 14},
         {102, "STATIC", SS_LEFT, "&Retype New Password:", 7, 52, 80, 14},
         {106, "EDIT", ES_PASSWORD | WS_BORDER | WS_TABSTOP, "", 94, 52, 80, 14},
         {1, "BUTTON", BS_DEFPUSHBUTTON, "OK", 6, 73, 40, 14},
         {2, "BUTTON", BS_PUSHBUTTON, "Cancel", 138, 74, 40, 14},
     }},
    {kDialogPassword, "Password please", "MS Sans Serif", -1, -1, 151, 63, kModal,
     {
         {1001, "EDIT", ES_PASSWORD | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, "", 63, 16, 80, 12},
         {1, "BUTTON", BS_DEFPUSHBUTTON, "OK", 6, 41, 40, 14},
         {2, "BUTTON", BS_PUSHBUTTON, "Cancel", 101, 41, 40, 14},
         {-1, "STATIC", SS_LEFT, "Enter password:", 7, 17, 56, 24},
     }},
};

class DialogTemplateTest : public ProgramResourcesTest, public ::testing::WithParamInterface<Dialog> {};

TEST_P(DialogTemplateTest, FrameAndControlsInTemplateOrder) {
  const Dialog& e = GetParam();
  const DialogTemplate* t = FindDialogTemplate(e.id);
  // A missing template must end the test here, as everything after it reads through the pointer.
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->caption, e.caption);
  EXPECT_EQ(t->fontName, e.font);
  EXPECT_EQ(t->pointSize, 8);
  // The two password dialogs have -1 here, so only the position of the configuration dialog (34,
  // 32) is compared.
  if (e.x >= 0) {
    EXPECT_EQ(t->x, e.x);
    EXPECT_EQ(t->y, e.y);
  }
  EXPECT_EQ(t->cx, e.cx);
  EXPECT_EQ(t->cy, e.cy);
  // Masking first makes this a check that all the required bits are set, not that they are the
  // only ones.
  EXPECT_EQ(t->style & e.frameStyle, e.frameStyle);
  // These dialogs are windows of their own, so the child bit must be absent, whereas every control
  // inside them needs it.
  EXPECT_EQ(t->style & WS_CHILD, 0u);
  // Must be fatal: the loop indexes both lists with one counter, and a shorter template would be
  // read past its end.
  ASSERT_EQ(t->items.size(), e.items.size());
  for (std::size_t i = 0; i < e.items.size(); ++i) {
    SCOPED_TRACE(e.items[i].text);
    const auto& a = t->items[i];
    const auto& x = e.items[i];
    EXPECT_EQ(a.id, x.id) << "item " << i;
    EXPECT_EQ(a.className, x.cls);
    // Exact, unlike the frame style: a stray or lost WS_GROUP or WS_TABSTOP changes keyboard use
    // and fails here.
    EXPECT_EQ(a.style, kChild | x.style);
    EXPECT_EQ(a.text, x.text);
    // Compared as one tuple, so a failure prints the whole rectangle instead of a single
    // coordinate.
    EXPECT_EQ(std::tuple(a.x, a.y, a.cx, a.cy), std::tuple(x.x, x.y, x.cx, x.cy));
  }
}

INSTANTIATE_TEST_SUITE_P(Dialogs, DialogTemplateTest, ::testing::ValuesIn(kDialogs),
                         [](const auto& info) { return "Dialog" + std::to_string(info.param.id); });

// The speed buttons are numbered 1010, 1011 and 1013. The gap is intended, and code that treats
// the ids as a continuous range would be wrong.
TEST_F(ProgramResourcesTest, ConfigureHasNoControl1012) {
  const DialogTemplate* t = FindDialogTemplate(kDialogConfigure);
  ASSERT_NE(t, nullptr);
  EXPECT_TRUE(std::none_of(t->items.begin(), t->items.end(), [](const auto& i) { return i.id == 1012; }));
}

TEST_F(ProgramResourcesTest, AboutBoxShowsIconNameVersionAndOk) {
  const DialogTemplate* t = FindDialogTemplate(kDialogAbout);
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->caption, "About Screen Saver");
  EXPECT_EQ(t->fontName, "MS Sans Serif");
  EXPECT_EQ(std::tuple(t->x, t->y, t->cx, t->cy), std::tuple(34, 22, 179, 205));
  EXPECT_EQ(t->style & (WS_POPUP | kModal), WS_POPUP | kModal);
  // Looks for a match anywhere in the list, so the About box may reorder its controls or gain new
  // ones without failing.
  auto has = [&](auto pred) { return std::any_of(t->items.begin(), t->items.end(), pred); };
  // The low four bits hold the kind of control; masking drops window bits such as WS_CHILD that
  // would spoil the comparison. The text "#2" is the Windows notation for a resource given by
  // number, here 2.
  EXPECT_TRUE(has([](const auto& i) { return i.className == "STATIC" && (i.style & 0xF) == SS_ICON && i.text == "#2"; }));
  EXPECT_TRUE(has([](const auto& i) { return i.text == "Zumbly Screen Saver"; }));
  EXPECT_TRUE(has([](const auto& i) { return i.text == "Version 1.0"; }));
  EXPECT_TRUE(has([](const auto& i) { return i.text.find("The Zumbly developers") != std::string::npos; }));
  EXPECT_TRUE(has([](const auto& i) { return i.id == IDOK && i.className == "BUTTON" && (i.style & 0xF) == BS_DEFPUSHBUTTON; }));
  // Everything lies inside the box.
  for (const auto& i : t->items) {
    EXPECT_GE(i.x, 0);
    // Touching the border is allowed: in a box 179 wide, a control at x 7 may be up to 172 wide.
    EXPECT_LE(i.x + i.cx, t->cx) << i.text;
    EXPECT_LE(i.y + i.cy, t->cy) << i.text;
  }
}

}  // namespace
