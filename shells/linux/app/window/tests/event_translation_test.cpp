// SDL's events as the core's records, from hand-made SDL_Events: the key table,
// the digit row, modifiers and the word keys, pointers, the wheel and
// compositions.
#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>

#include "shells/linux/app/window/event_translation.h"
#include "shells/linux/app/window/sheet_fit.h"
#include "shells/linux/app/window/text_input.h"

namespace {

using tavlo_app::keyRecord;
using tavlo_app::pointerRecord;

// Builds a key event by hand. The state follows the type, so a press and a release are consistent,
// and the scancode stays unknown unless a test asks for one, which keeps the layout-dependent sym
// apart from the physical key.
SDL_KeyboardEvent keyboardEvent(SDL_Keycode sym, std::uint16_t mod = KMOD_NONE, SDL_Scancode scancode = SDL_SCANCODE_UNKNOWN,
                           std::uint32_t type = SDL_KEYDOWN) {
  SDL_KeyboardEvent key{};
  key.type = type;
  key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
  key.keysym.sym = sym;
  key.keysym.mod = mod;
  key.keysym.scancode = scancode;
  return key;
}

// Runs each row through tvuKey and then through keyRecord as a press and a release. A table value
// of 0 stands for a key that must give no record at all.
TEST(KeyTranslation, EveryRowOfTheKeyTable) {
  struct Row {
    SDL_Keycode sym;
    std::uint32_t key;
  };
  // Several syms may share a number: Return and keypad Enter are both 8, and either Ctrl is 28.
  // The function keys count up from 16 at F1, so F6 is 16 + 5 = 21 and F12 is 27. F13 falls
  // outside that run and gets 1, the same number as a letter.
  const Row rows[] = {
      {SDLK_RETURN, 8},    {SDLK_KP_ENTER, 8},  {SDLK_TAB, 9},       {SDLK_SPACE, 10},    {SDLK_BACKSPACE, 6},
      {SDLK_ESCAPE, 7},    {SDLK_HOME, 11},     {SDLK_END, 12},      {SDLK_DELETE, 13},   {SDLK_PAGEUP, 14},
      {SDLK_PAGEDOWN, 15}, {SDLK_LEFT, 2},      {SDLK_RIGHT, 3},     {SDLK_UP, 4},        {SDLK_DOWN, 5},
      {SDLK_F1, 16},       {SDLK_F6, 21},       {SDLK_F10, 25},      {SDLK_F12, 27},      {SDLK_LCTRL, 28},
      {SDLK_RCTRL, 28},    {SDLK_a, 1},         {SDLK_F13, 1},       {SDLK_LSHIFT, 0},    {SDLK_RSHIFT, 0},
      {SDLK_LALT, 0},      {SDLK_RALT, 0},      {SDLK_LGUI, 0},      {SDLK_CAPSLOCK, 0},  {SDLK_MODE, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(SDL_GetKeyName(row.sym));
    EXPECT_EQ(tavlo_app::tvuKey(row.sym), row.key);
    // Time, x and y all differ, so arguments passed on in the wrong order would show up below.
    const auto down = keyRecord(keyboardEvent(row.sym), 2.5, 10, 20);
    // Fatal on a mismatch, because the lines below dereference the record.
    ASSERT_EQ(down.has_value(), row.key != 0) << "modifier keys other than Ctrl send no record";
    // Rows with key 0 have passed at this point and have no record to read.
    if (!down.has_value()) continue;
    EXPECT_EQ(down->kind, TVU_EVENT_KEY_DOWN);
    EXPECT_EQ(down->key, row.key);
    EXPECT_EQ(down->time, 2.5);
    EXPECT_EQ(down->x, 10);
    EXPECT_EQ(down->y, 20);
    // Only a character key carries a character, and only a Unicode scalar (F13's code is none).
    EXPECT_EQ(down->character, row.sym == SDLK_a ? static_cast<std::uint32_t>('a') : 0u);
    // A release must carry the same key number as its press; only the kind differs.
    const auto up = keyRecord(keyboardEvent(row.sym, KMOD_NONE, SDL_SCANCODE_UNKNOWN, SDL_KEYUP), 3, 0, 0);
    ASSERT_TRUE(up.has_value());
    EXPECT_EQ(up->kind, TVU_EVENT_KEY_UP);
    EXPECT_EQ(up->key, row.key);
  }
}

// The sym decides key and character, while the scancode alone decides physical. Here the sym is an
// ampersand and the scancode is the 1 key, so the two sources can't be confused.
TEST(KeyTranslation, DigitRowIsPhysicalWhateverTheLayout) {
  // AZERTY: the key left of "2" types "&" unshifted.
  const auto azerty = keyRecord(keyboardEvent(SDLK_AMPERSAND, KMOD_NONE, SDL_SCANCODE_1), 0, 0, 0);
  ASSERT_TRUE(azerty.has_value());
  EXPECT_EQ(azerty->key, 1u);
  EXPECT_EQ(azerty->character, static_cast<std::uint32_t>('&'));
  EXPECT_EQ(azerty->physical, static_cast<std::uint32_t>('1'));
  EXPECT_EQ(tavlo_app::physicalKey(SDL_SCANCODE_9), static_cast<std::uint32_t>('9'));
  // SDL numbers the scancodes 1 to 9 and then 0, so an offset from the 1 key would be 9 here and
  // give the character after '9'. Zero needs its own handling.
  EXPECT_EQ(tavlo_app::physicalKey(SDL_SCANCODE_0), static_cast<std::uint32_t>('0'));
  // The number 0 means no digit-row key and is distinct from the character '0', which is 48.
  EXPECT_EQ(tavlo_app::physicalKey(SDL_SCANCODE_A), 0u);
  EXPECT_EQ(tavlo_app::physicalKey(SDL_SCANCODE_KP_1), 0u) << "the keypad is not the digit row";
}

// Modifier bits as the cases show them: Shift is 1, Alt is 4 and Ctrl is 8. On Left, Right,
// Backspace and Delete, Ctrl is sent as 4 instead, the same bit as Alt.
TEST(KeyTranslation, CtrlIsTheCommandKeyExceptOnTheWordKeys) {
  struct Case {
    const char* name;
    SDL_Keycode sym;
    std::uint16_t mod;
    std::uint32_t modifiers;
  };
  // The swap of bits depends on the key alone and leaves the other bits in place: Ctrl+Shift+Right
  // is 4 | 1 = 5. Home, End and Up are navigation keys too but keep 8. The lock states in SDL's
  // mask add nothing.
  const Case cases[] = {
      {"Ctrl+A", SDLK_a, KMOD_LCTRL, 8},
      {"Ctrl+S", SDLK_s, KMOD_RCTRL, 8},
      {"Alt+F", SDLK_f, KMOD_LALT, 4},
      {"Shift+A", SDLK_a, KMOD_LSHIFT, 1},
      {"Ctrl+Left", SDLK_LEFT, KMOD_LCTRL, 4},
      {"Ctrl+Shift+Right", SDLK_RIGHT, KMOD_LCTRL | KMOD_LSHIFT, 4 | 1},
      {"Ctrl+Backspace", SDLK_BACKSPACE, KMOD_LCTRL, 4},
      {"Ctrl+Delete", SDLK_DELETE, KMOD_LCTRL, 4},
      {"Ctrl+Home", SDLK_HOME, KMOD_LCTRL, 8},
      {"Ctrl+End", SDLK_END, KMOD_LCTRL, 8},
      {"Ctrl+Up", SDLK_UP, KMOD_LCTRL, 8},
      {"Caps lock and num lock are not passed", SDLK_a, KMOD_CAPS | KMOD_NUM, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto record = keyRecord(keyboardEvent(c.sym, c.mod), 0, 0, 0);
    ASSERT_TRUE(record.has_value());
    EXPECT_EQ(record->kind, TVU_EVENT_KEY_DOWN);
    EXPECT_EQ(record->modifiers, c.modifiers);
  }
  // Ctrl does not strip the character from the record, so whoever inserts text has to look at the
  // modifiers as well; typesText does so in the next test.
  const auto ctrlA = keyRecord(keyboardEvent(SDLK_a, KMOD_LCTRL), 0, 0, 0);
  EXPECT_EQ(ctrlA->key, 1u);
  EXPECT_EQ(ctrlA->character, static_cast<std::uint32_t>('a'));
}

TEST(KeyTranslation, OnlyPrintableKeysWithoutCtrlOrAltType) {
  // Dereferences the record unchecked, so it may be called only with keys that give one; a Shift
  // or Alt sym would have none.
  const auto types = [](SDL_Keycode sym, std::uint16_t mod) {
    return tavlo_app::typesText(*keyRecord(keyboardEvent(sym, mod), 0, 0, 0));
  };
  EXPECT_TRUE(types(SDLK_a, KMOD_NONE));
  EXPECT_TRUE(types(SDLK_a, KMOD_LSHIFT));
  // Space types although its record has its own key number, 10, and a character of 0, as the key
  // table expects. A test on the character alone would miss it.
  EXPECT_TRUE(types(SDLK_SPACE, KMOD_NONE));
  EXPECT_TRUE(types(SDLK_AMPERSAND, KMOD_NONE));
  // The record still holds the character 'a' here; the Ctrl bit is what rules it out.
  EXPECT_FALSE(types(SDLK_a, KMOD_LCTRL));
  EXPECT_FALSE(types(SDLK_f, KMOD_LALT));
  EXPECT_FALSE(types(SDLK_SPACE, KMOD_LCTRL));
  EXPECT_FALSE(types(SDLK_LEFT, KMOD_NONE));
  EXPECT_FALSE(types(SDLK_RETURN, KMOD_NONE));
  // F13 shares key number 1 with the letters but has no character, so the key number alone cannot
  // decide either.
  EXPECT_FALSE(types(SDLK_F13, KMOD_NONE));
}

// The first press of Ctrl gives a record with key 28, as in the key table. SDL marks the presses
// it generates while a key is held with a non-zero repeat, and for Ctrl those must give nothing.
TEST(KeyTranslation, AHeldCtrlRepeatsNoTap) {
  SDL_KeyboardEvent repeat = keyboardEvent(SDLK_LCTRL, KMOD_LCTRL);
  repeat.repeat = 1;
  EXPECT_FALSE(keyRecord(repeat, 0, 0, 0).has_value());
}

// The position has defaults because most cases check only kind, clicks and modifiers. The mouse id
// is not set here; the touch case below writes it itself.
SDL_Event buttonEvent(std::uint32_t type, std::uint8_t button, std::uint8_t clicks, int x = 30, int y = 40) {
  SDL_Event event{};
  event.button.type = type;
  event.button.button = button;
  event.button.clicks = clicks;
  event.button.x = x;
  event.button.y = y;
  return event;
}

// The state is SDL's mask of the buttons held during the motion, which is what separates a drag
// from a move.
SDL_Event motionEvent(std::uint32_t state) {
  SDL_Event event{};
  event.motion.type = SDL_MOUSEMOTION;
  event.motion.state = state;
  event.motion.x = 5;
  event.motion.y = 6;
  return event;
}

// Fills only the precise float amounts, not SDL's whole-number x and y, so the translation has to
// read the floats for these tests to pass. The pointer position comes from the wheel event's own
// mouse fields.
SDL_Event wheelEvent(float x, float y, std::uint32_t direction = SDL_MOUSEWHEEL_NORMAL) {
  SDL_Event event{};
  event.wheel.type = SDL_MOUSEWHEEL;
  event.wheel.preciseX = x;
  event.wheel.preciseY = y;
  event.wheel.direction = direction;
  event.wheel.mouseX = 7;
  event.wheel.mouseY = 8;
  return event;
}

// One table covers events that give a record and events that give none; the latter have an empty
// kind.
TEST(PointerTranslation, ButtonsMotionAndTheirKinds) {
  struct Case {
    const char* name;
    SDL_Event event;
    bool focused;
    std::uint16_t mod;
    // Empty when the event must give no record; the clicks and modifiers of such a row are then
    // never compared.
    std::optional<std::uint32_t> kind;
    std::uint32_t clicks;
    std::uint32_t modifiers;
  };
  // The kinds are 0 for a press, 1 for a drag, 2 for a release, 3 for a move and 7 for the context
  // press. Only a left press passes its click count on: the release and the right press are built
  // with 1 and still expect 0. Focus matters for a plain move, while a left drag goes through in
  // an unfocused window too.
  const Case cases[] = {
      {"left press", buttonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 2), true, 0, 0u, 2, 0},
      {"a click count of 0 is sent as 1", buttonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 0), true, 0, 0u, 1, 0},
      {"Ctrl+left is a command press", buttonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 1), true, KMOD_LCTRL, 0u, 1,
       8},
      {"left release", buttonEvent(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 1), true, 0, 2u, 0, 0},
      {"right press is the context press", buttonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 1), true, 0, 7u, 0, 0},
      {"right release", buttonEvent(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 1), true, 0, std::nullopt, 0, 0},
      {"middle press", buttonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_MIDDLE, 1), true, 0, std::nullopt, 0, 0},
      {"move in a focused window", motionEvent(0), true, 0, 3u, 0, 0},
      {"move in an unfocused window", motionEvent(0), false, 0, std::nullopt, 0, 0},
      {"drag with the left button", motionEvent(SDL_BUTTON_LMASK), false, 0, 1u, 0, 0},
      {"motion with the right button held is a move", motionEvent(SDL_BUTTON_RMASK), true, 0, 3u, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto record = pointerRecord(c.event, 4.0, c.focused, c.mod);
    // Fatal, since the record and the expected kind are both dereferenced further down.
    ASSERT_EQ(record.has_value(), c.kind.has_value());
    if (!record.has_value()) continue;
    EXPECT_EQ(record->kind, *c.kind);
    EXPECT_EQ(record->clicks, c.clicks);
    EXPECT_EQ(record->modifiers, c.modifiers);
    EXPECT_EQ(record->time, 4.0);
    EXPECT_EQ(record->pointer, 0u);
    EXPECT_EQ(record->pressure, 0.0f);
  }
  // The position differs from the builder's default of 30, 40, so it must come from this very
  // event.
  const auto press = pointerRecord(buttonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 1, 31, 41), 0, true, 0);
  EXPECT_EQ(press->x, 31);
  EXPECT_EQ(press->y, 41);
  // Identical to a left press that is accepted above except for the mouse id, which SDL uses for
  // mouse events it makes from touches. The id alone must cause the refusal.
  SDL_Event touch = buttonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 1);
  touch.button.which = SDL_TOUCH_MOUSEID;
  EXPECT_FALSE(pointerRecord(touch, 0, true, 0).has_value()) << "no touch input on this platform";
}

// Whole steps are multiplied by 12 and fractions pass unscaled. The horizontal sign is reversed,
// and a flipped wheel reverses both axes once more.
TEST(PointerTranslation, WheelNotchesAreTwelvePointsAndFractionsStay) {
  struct Case {
    const char* name;
    SDL_Event event;
    float dx;
    float dy;
  };
  // Worked through: -2 steps give -2 * 12 = -24, and 0.25 stays 0.25. One step right gives -12,
  // while a flipped 0.5 to the right is reversed twice and stays 0.5. The sign of a zero follows
  // the same arithmetic but does not affect the comparison.
  const Case cases[] = {
      {"a notch down", wheelEvent(0, 1), -0.0f, 12},
      {"two notches up", wheelEvent(0, -2), -0.0f, -24},
      {"a quarter", wheelEvent(0, 0.25f), -0.0f, 0.25f},
      {"a flipped notch", wheelEvent(0, 1, SDL_MOUSEWHEEL_FLIPPED), 0, -12},
      {"a notch right", wheelEvent(1, 0), -12, 0},
      {"a flipped fraction sideways", wheelEvent(0.5f, 0, SDL_MOUSEWHEEL_FLIPPED), 0.5f, -0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto record = pointerRecord(c.event, 1, true, 0);
    ASSERT_TRUE(record.has_value());
    EXPECT_EQ(record->kind, TVU_EVENT_SCROLL);
    // A tolerant float comparison, under which -0.0 and 0 are equal.
    EXPECT_FLOAT_EQ(record->dx, c.dx);
    EXPECT_FLOAT_EQ(record->dy, c.dy);
    EXPECT_EQ(record->x, 7);
    EXPECT_EQ(record->y, 8);
    EXPECT_EQ(record->phase, 0u);
    EXPECT_EQ(record->clicks, 0u);
  }
}

// The clock is anchored by one pair: SDL stamp 2000 in milliseconds is host time 100 in seconds.
// Stamp 2500 is 500 ms later, so it becomes 100 + 0.5.
TEST(EventClockTest, SdlStampsLandOnTheHostClock) {
  const tavlo_app::EventClock clock(2000, 100.0);
  EXPECT_DOUBLE_EQ(clock.at(2000), 100.0);
  EXPECT_DOUBLE_EQ(clock.at(2500), 100.5);
}

SDL_TextEditingEvent editing(const char* text, int start, int length) {
  SDL_TextEditingEvent event{};
  event.type = SDL_TEXTEDITING;
  // Copies at most one byte less than the array holds. The struct starts zeroed, so the last byte
  // stays a terminator even when a long text is cut.
  std::strncpy(event.text, text, sizeof event.text - 1);
  event.start = start;
  event.length = length;
  return event;
}

// The start and length given to editing count characters, while the results count UTF-16 units and
// the bytes stay UTF-8.
TEST(Composition, CharactersBecomeUtf16Units) {
  const auto kana = tavlo_app::markedText(editing("\xE3\x81\xAB\xE3\x81\xBB", 2, 0));  // "にほ"
  EXPECT_EQ(kana.bytes, "\xE3\x81\xAB\xE3\x81\xBB");
  // Two characters of three bytes each are two units, so the cursor lands at 2 and not at byte 6.
  EXPECT_EQ(kana.start, 2u);
  EXPECT_EQ(kana.length, 0u);
  // A character outside the basic plane is two units.
  const auto clef = tavlo_app::markedText(editing("\xF0\x9D\x84\x9E" "ab", 1, 2));
  // Start 1 skips the first character, which takes two units, and so becomes 2. The length covers
  // a and b at one unit each.
  EXPECT_EQ(clef.start, 2u);
  EXPECT_EQ(clef.length, 2u);
  // Start 5 is held to the text's two units, which leaves no room for the length of 9, so the
  // length becomes 0.
  const auto past = tavlo_app::markedText(editing("ab", 5, 9));
  EXPECT_EQ(past.start, 2u) << "a cursor past the end stops at it";
  EXPECT_EQ(past.length, 0u);
  EXPECT_TRUE(tavlo_app::markedText(editing("", 0, 0)).bytes.empty());
  // The literal is split because b is a hex digit and would otherwise be read as part of the
  // escape. The count is a, the bad byte and b.
  EXPECT_EQ(tavlo_app::utf16Units("a\xFF" "b", 3), 3u) << "a malformed byte counts once";
}

// The first argument is the height wanted and the second the height now; an empty result means
// leave the window alone.
TEST(SheetFit, RoundsUpOnlyAtSheetHeightsThatDiffer) {
  EXPECT_EQ(tavlo_app::sheetFit(420.3f, 400), 421);
  // The wanted height is rounded up before it is compared: 420.8 becomes 421, which the window
  // already has.
  EXPECT_EQ(tavlo_app::sheetFit(420.8f, 421), std::nullopt);
  // A difference of 0.4 is ignored, whereas 0.6 on the next line is enough to resize.
  EXPECT_EQ(tavlo_app::sheetFit(420.0f, 420.4f), std::nullopt);
  EXPECT_EQ(tavlo_app::sheetFit(420.0f, 420.6f), 420) << "a window taller by more than half a point shrinks";
  // 159 is refused and 160 accepted, however tall the window is now.
  EXPECT_EQ(tavlo_app::sheetFit(159.0f, 500), std::nullopt);
  EXPECT_EQ(tavlo_app::sheetFit(160.0f, 500), 160);
  // Zero divided by zero is NaN, which makes every less-than or greater-than test false. A
  // lower-bound check written only as "below 160" would let it through to the integer conversion.
  EXPECT_EQ(tavlo_app::sheetFit(0.0f / 0.0f, 500), std::nullopt);
}

}  // namespace
