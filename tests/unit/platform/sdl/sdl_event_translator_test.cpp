// Tests of the SDL event translation: keys with repeat and their control characters, UTF-8 text
// to 8-bit characters, buttons, wheel direction, window and close events.
#include "platform/sdl/sdl_event_translator.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace brio {
namespace {

std::vector<PlatformEvent> Translate(const SDL_Event& event) {
  SdlEventTranslator translator;
  std::deque<PlatformEvent> out;
  translator.Translate(event, &out);
  return {out.begin(), out.end()};
}

SDL_Event Key(Uint32 type, SDL_Keycode key, Uint8 repeat = 0) {
  SDL_Event event{};
  event.type = type;
  event.key.keysym.sym = key;
  event.key.repeat = repeat;
  return event;
}

SDL_Event Window(Uint8 kind, int data1 = 0, int data2 = 0) {
  SDL_Event event{};
  event.type = SDL_WINDOWEVENT;
  event.window.event = kind;
  event.window.data1 = data1;
  event.window.data2 = data2;
  return event;
}

TEST(SdlEventTranslator, KeyDownCarriesCodeAndRepeat) {
  std::vector<PlatformEvent> events = Translate(Key(SDL_KEYDOWN, SDLK_a, 1));
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].type, PlatformEventType::kKeyDown);
  EXPECT_EQ(events[0].key, 65);
  EXPECT_TRUE(events[0].repeat);
  events = Translate(Key(SDL_KEYUP, SDLK_LSHIFT));
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].type, PlatformEventType::kKeyUp);
  EXPECT_EQ(events[0].key, 16);
  EXPECT_TRUE(Translate(Key(SDL_KEYDOWN, SDLK_VOLUMEUP)).empty());
}

// The platform keeps its own held state: a key down of a key already held is a repeat, and its
// release gives the code its press had, even when NumLock changed in between.
TEST(SdlEventTranslator, HeldKeysRepeatAndReleaseAsTheyWerePressed) {
  SdlEventTranslator translator;
  std::deque<PlatformEvent> out;
  SDL_Event keypad_up = Key(SDL_KEYDOWN, SDLK_KP_8);
  translator.Translate(keypad_up, &out);  // NumLock off: the up arrow
  keypad_up.key.keysym.mod = KMOD_NUM;
  translator.Translate(keypad_up, &out);  // SDL says no repeat: still held
  SDL_Event released = Key(SDL_KEYUP, SDLK_KP_8);
  released.key.keysym.mod = KMOD_NUM;
  translator.Translate(released, &out);
  translator.Translate(keypad_up, &out);  // pressed anew with NumLock on: the digit
  ASSERT_EQ(out.size(), 4u);
  EXPECT_EQ(out[0].key, 38);
  EXPECT_FALSE(out[0].repeat);
  EXPECT_EQ(out[1].key, 38);
  EXPECT_TRUE(out[1].repeat);
  EXPECT_EQ(out[2].type, PlatformEventType::kKeyUp);
  EXPECT_EQ(out[2].key, 38);
  EXPECT_EQ(out[3].key, 104);
  EXPECT_FALSE(out[3].repeat);
}

// Through a window rebuild the held keys stay held; one that no key down confirms before the
// deadline is released then, one that is confirmed stays held.
TEST(SdlEventTranslator, KeysKeptThroughARebuildAreReleasedUnlessConfirmed) {
  SdlEventTranslator translator;
  std::deque<PlatformEvent> out;
  translator.Translate(Key(SDL_KEYDOWN, SDLK_a), &out);
  translator.Translate(Key(SDL_KEYDOWN, SDLK_LALT), &out);
  translator.KeepHeldKeysThroughRebuild(1000);
  out.clear();
  translator.Translate(Key(SDL_KEYDOWN, SDLK_LALT), &out);  // SDL's resynchronised modifier
  translator.ReleaseExpiredKeys(999, &out);
  ASSERT_EQ(out.size(), 1u);
  EXPECT_TRUE(out[0].repeat);
  translator.ReleaseExpiredKeys(1000, &out);
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(out[1].type, PlatformEventType::kKeyUp);
  EXPECT_EQ(out[1].key, 65);
  translator.ReleaseExpiredKeys(5000, &out);
  translator.Translate(Key(SDL_KEYDOWN, SDLK_a), &out);
  ASSERT_EQ(out.size(), 3u);  // Alt stays held; A is a new press
  EXPECT_EQ(out[2].key, 65);
  EXPECT_FALSE(out[2].repeat);
}

TEST(SdlEventTranslator, SomeKeysAlsoTypeAControlCharacterOnKeyDown) {
  // clang-format off
  struct Case {
    SDL_Keycode key;
    int character;  // 0: no character
  };
  const Case cases[] = {{SDLK_BACKSPACE, 8}, {SDLK_TAB, 9},     {SDLK_RETURN, 13},
                        {SDLK_KP_ENTER, 13}, {SDLK_ESCAPE, 27}, {SDLK_a, 0}};
  for (const Case& c : cases) {
    std::vector<PlatformEvent> down = Translate(Key(SDL_KEYDOWN, c.key));
    ASSERT_EQ(down.size(), c.character ? 2u : 1u) << c.key;
    if (c.character) {
      EXPECT_EQ(down[1].type, PlatformEventType::kCharacter);
      EXPECT_EQ(down[1].character, c.character);
    }
    EXPECT_EQ(Translate(Key(SDL_KEYUP, c.key)).size(), 1u);
  }
  // clang-format on
}

TEST(SdlEventTranslator, TextBecomesEightBitCharacters) {
  struct Case {
    const char* utf8;
    std::vector<int> characters;
  };
  const Case cases[] = {
      {"a", {97}},
      {"\xc3\xa9\xc3\xbf", {0xE9, 0xFF}},  // é ÿ
      {"x\xe2\x82\xacy", {'x', 'y'}},      // the euro sign does not fit in 8 bits
      {"\xf0\x9f\x98\x80!", {'!'}},        // nor does an emoji
      {"\xc1\x81\x80z\xc3", {'z'}},        // over-long, stray and cut-off bytes
  };
  for (const Case& c : cases) {
    SDL_Event event{};
    event.type = SDL_TEXTINPUT;
    std::strncpy(event.text.text, c.utf8, sizeof event.text.text - 1);
    std::vector<int> characters;
    for (const PlatformEvent& e : Translate(event)) characters.push_back(e.character);
    EXPECT_EQ(characters, c.characters) << c.utf8;
  }
}

TEST(SdlEventTranslator, ButtonsAreNumberedLeftRightMiddle) {
  struct Case {
    Uint8 sdl_button;
    int button;
  };
  for (Case c : {Case{SDL_BUTTON_LEFT, 1}, Case{SDL_BUTTON_RIGHT, 2}, Case{SDL_BUTTON_MIDDLE, 3}}) {
    SDL_Event event{};
    event.type = SDL_MOUSEBUTTONDOWN;
    event.button.button = c.sdl_button;
    event.button.x = 12;
    event.button.y = 34;
    std::vector<PlatformEvent> events = Translate(event);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].type, PlatformEventType::kButtonDown);
    EXPECT_EQ(events[0].button, c.button);
    EXPECT_EQ(events[0].x, 12);
    EXPECT_EQ(events[0].y, 34);
  }
  SDL_Event extra{};
  extra.type = SDL_MOUSEBUTTONUP;
  extra.button.button = SDL_BUTTON_X1;
  EXPECT_TRUE(Translate(extra).empty());
}

TEST(SdlEventTranslator, WheelIsPositiveForwardAtTheLastMovePosition) {
  SdlEventTranslator translator;
  std::deque<PlatformEvent> out;
  SDL_Event move{};
  move.type = SDL_MOUSEMOTION;
  move.motion.x = 7;
  move.motion.y = 8;
  translator.Translate(move, &out);
  struct Case {
    int y;
    Uint32 direction;
    int delta;  // 0: no event
  };
  for (Case c : {Case{1, SDL_MOUSEWHEEL_NORMAL, 1}, Case{-2, SDL_MOUSEWHEEL_NORMAL, -2},
                 Case{1, SDL_MOUSEWHEEL_FLIPPED, -1}, Case{0, SDL_MOUSEWHEEL_NORMAL, 0}}) {
    out.clear();
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.y = c.y;
    wheel.wheel.direction = c.direction;
    translator.Translate(wheel, &out);
    if (c.delta == 0) {
      EXPECT_TRUE(out.empty());
      continue;
    }
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].wheel_delta, c.delta);
    EXPECT_EQ(out[0].x, 7);
    EXPECT_EQ(out[0].y, 8);
  }
}

TEST(SdlEventTranslator, WindowEventsBecomeResizeActivateAndClose) {
  std::vector<PlatformEvent> events = Translate(Window(SDL_WINDOWEVENT_SIZE_CHANGED, 640, 480));
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].type, PlatformEventType::kResize);
  EXPECT_EQ(events[0].width, 640);
  EXPECT_FALSE(events[0].minimized);

  events = Translate(Window(SDL_WINDOWEVENT_MINIMIZED));
  ASSERT_EQ(events.size(), 1u);
  EXPECT_TRUE(events[0].minimized);
  events = Translate(Window(SDL_WINDOWEVENT_RESTORED));
  ASSERT_EQ(events.size(), 1u);
  EXPECT_FALSE(events[0].minimized);

  for (bool gained : {true, false}) {
    events = Translate(Window(gained ? SDL_WINDOWEVENT_FOCUS_GAINED : SDL_WINDOWEVENT_FOCUS_LOST));
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].type, PlatformEventType::kActivate);
    EXPECT_EQ(events[0].active, gained);
  }

  events = Translate(Window(SDL_WINDOWEVENT_CLOSE));
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].type, PlatformEventType::kCloseRequest);
  EXPECT_EQ(events[0].close_cause, CloseCause::kSystemClose);

  SDL_Event quit{};
  quit.type = SDL_QUIT;
  events = Translate(quit);
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].type, PlatformEventType::kCloseRequest);
  EXPECT_EQ(events[0].close_cause, CloseCause::kLogOff);

  EXPECT_TRUE(Translate(Window(SDL_WINDOWEVENT_EXPOSED)).empty());
}

}  // namespace
}  // namespace brio
