/*
 * Translates an SDL key code into a virtual-key code. Keys whose codes run in sequence are shifted
 * by arithmetic, the others are looked up in kKeys, and a key found in neither gets kVkUnassigned.
 * Several keys may share one result: left and right Shift, for example, cannot be told apart
 * afterwards.
 */
#include "platform/sdl2/VirtualKeys.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace {

// Keys whose codes are not runs of letters, digits or function keys.
constexpr std::pair<SDL_Keycode, UINT> kKeys[] = {
    {SDLK_BACKSPACE, VK_BACK},  {SDLK_TAB, VK_TAB},         {SDLK_RETURN, VK_RETURN},
    {SDLK_KP_ENTER, VK_RETURN}, {SDLK_ESCAPE, VK_ESCAPE},   {SDLK_SPACE, VK_SPACE},
    {SDLK_DELETE, VK_DELETE},   {SDLK_INSERT, 0x2D},        {SDLK_HOME, VK_HOME},
    {SDLK_END, VK_END},         {SDLK_PAGEUP, 0x21},        {SDLK_PAGEDOWN, 0x22},
    {SDLK_LEFT, VK_LEFT},       {SDLK_UP, VK_UP},           {SDLK_RIGHT, VK_RIGHT},
    {SDLK_DOWN, VK_DOWN},       {SDLK_LSHIFT, VK_SHIFT},    {SDLK_RSHIFT, VK_SHIFT},
    {SDLK_LCTRL, VK_CONTROL},   {SDLK_RCTRL, VK_CONTROL},   {SDLK_LALT, VK_MENU},
    {SDLK_RALT, VK_MENU},       {SDLK_PAUSE, 0x13},         {SDLK_CAPSLOCK, 0x14},
    {SDLK_NUMLOCKCLEAR, 0x90},  {SDLK_SCROLLLOCK, 0x91},    {SDLK_PRINTSCREEN, 0x2C},
    {SDLK_LGUI, 0x5B},          {SDLK_RGUI, 0x5C},          {SDLK_APPLICATION, 0x5D},
    {SDLK_KP_MULTIPLY, 0x6A},   {SDLK_KP_PLUS, 0x6B},       {SDLK_KP_MINUS, 0x6D},
    {SDLK_KP_PERIOD, 0x6E},     {SDLK_KP_DIVIDE, 0x6F},     {SDLK_SEMICOLON, 0xBA},
    {SDLK_EQUALS, 0xBB},        {SDLK_COMMA, 0xBC},         {SDLK_MINUS, 0xBD},
    {SDLK_PERIOD, 0xBE},        {SDLK_SLASH, 0xBF},         {SDLK_BACKQUOTE, 0xC0},
    {SDLK_LEFTBRACKET, 0xDB},   {SDLK_BACKSLASH, 0xDC},     {SDLK_RIGHTBRACKET, 0xDD},
    {SDLK_QUOTE, 0xDE},         {SDLK_KP_0, 0x60},          {SDLK_MENU, 0x5D},
};

}  // namespace

UINT VirtualKeyFor(SDL_Keycode key) {
  // SDL's letter codes are the lowercase characters, while the result is the capital: SDLK_c gives
  // 'C', 0x43.
  if (key >= SDLK_a && key <= SDLK_z) return static_cast<UINT>('A' + (key - SDLK_a));
  if (key >= SDLK_0 && key <= SDLK_9) return static_cast<UINT>('0' + (key - SDLK_0));
  if (key >= SDLK_F1 && key <= SDLK_F12) return static_cast<UINT>(0x70 + (key - SDLK_F1));
  // SDL's codes for F13 and up do not follow on from F12, so they need a range of their own,
  // though the results do run on: F12 gives 0x7B and F13 gives 0x7C.
  if (key >= SDLK_F13 && key <= SDLK_F24) return static_cast<UINT>(0x7C + (key - SDLK_F13));
  // SDL puts keypad 0 after keypad 9, so 0 cannot join this run and stands in the table. SDLK_KP_5
  // gives 0x65.
  if (key >= SDLK_KP_1 && key <= SDLK_KP_9) return static_cast<UINT>(0x61 + (key - SDLK_KP_1));
  const auto* found = std::find_if(std::begin(kKeys), std::end(kKeys), [key](const auto& p) { return p.first == key; });
  return found != std::end(kKeys) ? found->second : kVkUnassigned;
}
