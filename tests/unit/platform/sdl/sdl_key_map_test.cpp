// Tests of the SDL key symbol to engine key code table: letters, digits, named keys, function
// keys and keys the engine has no code for.
#include "platform/sdl/sdl_key_map.h"

#include <gtest/gtest.h>

namespace brio {
namespace {

// Two lookups from SDL key symbols to engine key codes are checked against tables of expected
// pairs, one for ordinary keys and one for the keypad's navigation meaning. Both answer 0 for a
// key they have no code for, and a failing row prints SDL's name for the key.
TEST(EngineKeyFromSdl, FollowsTheWindowsVirtualKeyNumbering) {
  struct Case {
    SDL_Keycode key;
    // Left and right modifiers share one code, as do Return and keypad Enter. Function keys count
    // up from F1, so F24 is 112 + 23 = 135, although SDL's own symbols jump between F12 and F13.
    // Keypad digits are 96 plus the digit, while SDL places keypad 0 after 9.
    int code;
  };
  // clang-format off
  const Case cases[] = {
      {SDLK_a, 65},          {SDLK_z, 90},          {SDLK_0, 48},         {SDLK_9, 57},
      {SDLK_BACKSPACE, 8},   {SDLK_TAB, 9},         {SDLK_CLEAR, 12},     {SDLK_RETURN, 13},
      {SDLK_KP_ENTER, 13},   {SDLK_LSHIFT, 16},     {SDLK_RSHIFT, 16},    {SDLK_LCTRL, 17},
      {SDLK_RCTRL, 17},      {SDLK_LALT, 18},       {SDLK_RALT, 18},      {SDLK_PAUSE, 19},
      {SDLK_CAPSLOCK, 20},   {SDLK_ESCAPE, 27},     {SDLK_SPACE, 32},     {SDLK_PAGEUP, 33},
      {SDLK_PAGEDOWN, 34},   {SDLK_END, 35},        {SDLK_HOME, 36},      {SDLK_LEFT, 37},
      {SDLK_UP, 38},         {SDLK_RIGHT, 39},      {SDLK_DOWN, 40},      {SDLK_PRINTSCREEN, 42},
      {SDLK_INSERT, 45},     {SDLK_DELETE, 46},     {SDLK_KP_0, 96},      {SDLK_KP_9, 105},
      {SDLK_KP_MULTIPLY, 106}, {SDLK_KP_PLUS, 107}, {SDLK_KP_MINUS, 109}, {SDLK_KP_PERIOD, 110},
      {SDLK_KP_DIVIDE, 111}, {SDLK_F1, 112},        {SDLK_F10, 121},      {SDLK_F12, 123},
      {SDLK_F13, 124},       {SDLK_F24, 135},       {SDLK_SEMICOLON, 186}, {SDLK_EQUALS, 187},
      {SDLK_COMMA, 188},     {SDLK_MINUS, 189},     {SDLK_PERIOD, 190},   {SDLK_SLASH, 191},
      {SDLK_BACKQUOTE, 192}, {SDLK_LEFTBRACKET, 219}, {SDLK_BACKSLASH, 220}, {SDLK_RIGHTBRACKET, 221},
      {SDLK_QUOTE, 222},     {SDLK_VOLUMEUP, 0},    {SDLK_UNKNOWN, 0},
  };
  // clang-format on
  for (const Case& c : cases) EXPECT_EQ(EngineKeyFromSdl(c.key), c.code) << SDL_GetKeyName(c.key);
}

TEST(KeypadNavigationKeyFromSdl, GivesWhatWindowsGivesWithNumLockOff) {
  struct Case {
    SDL_Keycode key;
    // Only keypad digits and the decimal key have a navigation code: keypad 8 gives 38, the same
    // as the up arrow in the table above. The real arrow and the main-row 8 give 0 here, as does
    // keypad Enter, whose code comes from the other lookup.
    int code;
  };
  // clang-format off
  const Case cases[] = {
      {SDLK_KP_8, 38}, {SDLK_KP_2, 40}, {SDLK_KP_4, 37}, {SDLK_KP_6, 39}, {SDLK_KP_7, 36},
      {SDLK_KP_1, 35}, {SDLK_KP_9, 33}, {SDLK_KP_3, 34}, {SDLK_KP_0, 45}, {SDLK_KP_PERIOD, 46},
      {SDLK_KP_5, 12}, {SDLK_KP_ENTER, 0}, {SDLK_KP_PLUS, 0}, {SDLK_8, 0}, {SDLK_UP, 0},
  };
  // clang-format on
  for (const Case& c : cases) EXPECT_EQ(KeypadNavigationKeyFromSdl(c.key), c.code) << SDL_GetKeyName(c.key);
}

}  // namespace
}  // namespace brio
