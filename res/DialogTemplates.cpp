/*
 * Builds the program's dialogs as plain data, without creating a window. Small helpers supply the
 * control class and the styles its controls share, one function per dialog joins a frame to its
 * list of controls, and the exported function pairs each result with its resource number. No state
 * is kept: each call builds new templates, so the caller may move them away. Positions and sizes
 * follow the Win32 convention of dialog units, which scale with the font named in the frame.
 */
#include "res/DialogTemplates.h"

#include "res/ResourceIds.h"

namespace {

// For controls that need no number of their own, such as captions and frames. Several items in one
// dialog share it, so it can't be used to look one up.
constexpr int kNoId = -1;
// Win32 creates a control hidden unless its template carries WS_VISIBLE, so both bits go into
// every item built by the helpers below.
constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;

// An '&' in the text marks the next letter as the keyboard shortcut: "S&ound" underlines the o.
DialogItemTemplate Button(int id, DWORD style, std::string text, std::int16_t x, std::int16_t y, std::int16_t cx, std::int16_t cy) {
  return {id, "BUTTON", kChild | style, std::move(text), x, y, cx, cy};
}
DialogItemTemplate Edit(int id, DWORD style, std::int16_t x, std::int16_t y, std::int16_t cx, std::int16_t cy) {
  // The text is empty because a template holds no settings; the field's contents have to be put in
  // once the dialog exists.
  return {id, "EDIT", kChild | ES_LEFT | style, "", x, y, cx, cy};
}
DialogItemTemplate Static(int id, DWORD style, std::string text, std::int16_t x, std::int16_t y, std::int16_t cx, std::int16_t cy) {
  return {id, "STATIC", kChild | style, std::move(text), x, y, cx, cy};
}

// Unlike the other three frames this one has no WS_POPUP. Control numbers need to be unique only
// within a dialog: 102 and 106 here are the star count and the sound box, but a label and a
// password field in ChangePassword.
DialogTemplate Configure() {
  DialogTemplate t{DS_MODALFRAME | DS_SETFONT | WS_CAPTION | WS_SYSMENU, 34, 32, 174, 207, "Configure Screen Saver", "Helv", 8, {}};
  // Order matters here: Win32 tabs through controls in list order, and WS_GROUP opens a group that
  // runs until the next item with that style. The speed buttons 1010, 1011 and 1013 form one such
  // group and 1014 to 1016 another, so an automatic radio button clears only its own neighbours.
  // Moving an item or dropping a WS_GROUP can merge the two choices.
  t.items = {
      Button(108, BS_AUTOCHECKBOX | WS_TABSTOP, "&Password Protected", 14, 22, 78, 10),
      Edit(102, WS_BORDER | WS_TABSTOP, 128, 87, 16, 12),
      Button(106, BS_AUTOCHECKBOX | WS_GROUP | WS_TABSTOP, "S&ound", 72, 45, 32, 10),
      Button(IDOK, BS_DEFPUSHBUTTON | WS_GROUP, "OK", 7, 184, 46, 16),
      Button(1004, BS_PUSHBUTTON, "About", 64, 184, 46, 16),
      Button(IDCANCEL, BS_PUSHBUTTON, "Cancel", 121, 184, 46, 16),
      Static(0, SS_LEFT, "Number of moving stars (20 - 90)", 17, 89, 108, 10),
      Button(kNoId, BS_GROUPBOX, "Password Options", 7, 9, 160, 30),
      Button(109, BS_PUSHBUTTON, "&Set Password", 96, 17, 66, 16),
      Button(kNoId, BS_GROUPBOX, "Starfield Options", 7, 56, 160, 49),
      Static(kNoId, SS_LEFT | WS_GROUP, "Max speed", 17, 69, 38, 8),
      Button(1010, BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, "&Normal", 58, 69, 34, 10),
      Button(1011, BS_AUTORADIOBUTTON | WS_TABSTOP, "&Fast", 95, 69, 25, 10),
      Button(1013, BS_AUTORADIOBUTTON | WS_TABSTOP, "F&astest", 125, 67, 37, 15),
      Button(kNoId, BS_GROUPBOX, "Glimmet Options", 7, 112, 160, 32),
      Static(kNoId, SS_LEFT | WS_GROUP, "Number of glimmets", 13, 125, 59, 9),
      // "Number of glimmets" fills its rectangle, which ends where this button's
      // began (72): the button starts 5 units further right, its right edge kept,
      // so that its circle keeps clear of the label's last letter.
      Button(1014, BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, "8", 77, 125, 15, 12),
      Button(1015, BS_AUTORADIOBUTTON | WS_TABSTOP, "16", 106, 126, 18, 10),
      Button(1016, BS_AUTORADIOBUTTON | WS_TABSTOP, "32", 139, 125, 17, 12),
      Button(1019, BS_GROUPBOX, "Animation Options", 7, 147, 160, 27),
      Edit(1029, WS_BORDER | ES_AUTOHSCROLL | WS_TABSTOP, 94, 156, 16, 12),
      Static(kNoId, SS_LEFT | WS_GROUP, "Animation delay (1-100)", 12, 159, 78, 8),
      Static(kNoId, SS_LEFT | WS_GROUP, "milliseconds", 113, 158, 40, 11),
  };
  return t;
}

// The About box: the program's icon (an icon static names its icon resource
// as "#number"), its name and version, and a few lines about it.
DialogTemplate About() {
  DialogTemplate t{DS_MODALFRAME | DS_SETFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU, 34, 22, 179, 205, "About Screen Saver", "MS Sans Serif", 8, {}};
  // "#2" has to match kIconProgram, since the number is written out here as text. The centred
  // lines share x 10 and width 159, which puts their middle at 89.5, half of the dialog's width of
  // 179.
  t.items = {
      Static(kNoId, SS_ICON, "#2", 79, 14, 21, 20),
      Static(kNoId, SS_CENTER, "Zumbly Screen Saver", 10, 44, 159, 10),
      Static(kNoId, SS_CENTER, "Version 1.0", 10, 56, 159, 10),
      Static(kNoId, SS_CENTER, "A night sky with glimmets,", 10, 80, 159, 10),
      Static(kNoId, SS_CENTER, "streaming stars and fireworks.", 10, 90, 159, 10),
      Static(kNoId, SS_CENTER, "Any key or mouse movement", 10, 112, 159, 10),
      Static(kNoId, SS_CENTER, "brings your desktop back.", 10, 122, 159, 10),
      Static(kNoId, SS_CENTER, "Copyright (C) The Zumbly developers", 10, 150, 159, 10),
      Button(IDOK, BS_DEFPUSHBUTTON | WS_GROUP | WS_TABSTOP, "OK", 66, 178, 46, 16),
  };
  return t;
}

DialogTemplate ChangePassword() {
  DialogTemplate t{DS_MODALFRAME | DS_SETFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU, 40, 40, 187, 95, "Change Password", "MS Sans Serif", 8, {}};
  // The fields are listed in the order 104, 105, 106 for old, new and repeated password, which is
  // also their tab order. ES_PASSWORD makes each show a mask character in place of what is typed.
  t.items = {
      Edit(104, ES_PASSWORD | WS_BORDER | WS_TABSTOP, 96, 8, 80, 14),
      Static(100, SS_LEFT, "&Old Password:", 8, 8, 80, 14),
      Static(101, SS_LEFT, "&New Password:", 7, 32, 80, 14),
      Edit(105, ES_PASSWORD | WS_BORDER | WS_TABSTOP, 95, 30, 80, 14),
      Static(102, SS_LEFT, "&Retype New Password:", 7, 52, 80, 14),
      Edit(106, ES_PASSWORD | WS_BORDER | WS_TABSTOP, 94, 52, 80, 14),
      Button(IDOK, BS_DEFPUSHBUTTON, "OK", 6, 73, 40, 14),
      Button(IDCANCEL, BS_PUSHBUTTON, "Cancel", 138, 74, 40, 14),
  };
  return t;
}

DialogTemplate PasswordPrompt() {
  DialogTemplate t{DS_MODALFRAME | DS_SETFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU, 60, 60, 151, 63, "Password please", "MS Sans Serif", 8, {}};
  // ES_AUTOHSCROLL lets the text scroll, so a password may be longer than the 80 units of the
  // field.
  t.items = {
      Edit(1001, ES_PASSWORD | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 63, 16, 80, 12),
      Button(IDOK, BS_DEFPUSHBUTTON, "OK", 6, 41, 40, 14),
      Button(IDCANCEL, BS_PUSHBUTTON, "Cancel", 101, 41, 40, 14),
      Static(kNoId, SS_LEFT, "Enter password:", 7, 17, 56, 24),
  };
  return t;
}

}  // namespace

// Each number must be listed once, as it is the key under which RegisterProgramResources registers
// the template.
std::vector<std::pair<int, DialogTemplate>> ProgramDialogTemplates() {
  return {{kDialogConfigure, Configure()},
          {kDialogAbout, About()},
          {kDialogChangePassword, ChangePassword()},
          {kDialogPassword, PasswordPrompt()}};
}
